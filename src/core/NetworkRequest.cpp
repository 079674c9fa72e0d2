/*
 * Builds one request as a flat JSON object of text members and runs its callback when the outcome
 * is known. Creation stores the command before init copies it into the parameters; senders can
 * then append or replace members before the request goes out. Local references keep the request,
 * its owner and its transfer alive while outside code runs.
 */
#include "core/NetworkRequest.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <new>

#include "core/NetworkHandler.h"
#include "engine/services/HttpRequest.h"
#include "foundation/JsonUtil.h"

NetworkRequest* NetworkRequest::create(const std::string& command, NetworkCallback callback,
                                       bool OfflineCapable) {
    // The fields are set before init, which copies cmd into the parameters. When memory runs out,
    // request is null and finishCreate gets false without init being called.
    auto* request = new (std::nothrow) NetworkRequest();
    if (request) {
        request->cmd = command;
        request->callback = std::move(callback);
        request->offlineCapable = OfflineCapable;
    }
    return loom::finishCreate(request, request && request->init());
}

bool NetworkRequest::init() {
    params.SetObject();
    addParams("cmd", cmd);
    status = REQUEST_QUEUED;
    return true;
}

NetworkRequest::~NetworkRequest() {
    cancelTransfer();
}

void NetworkRequest::addParams(const std::string& key, const std::string& value) {
    // Both strings are copied into the document's allocator, so the caller's strings may go away
    // afterwards.
    rapidjson::Document::AllocatorType& allocator = params.GetAllocator();
    params.AddMember(
        rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), allocator),
        rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator),
        allocator);
}

void NetworkRequest::setParam(const std::string& key, const std::string& value) {
    const rapidjson::Value name(
        rapidjson::StringRef(key.c_str(), static_cast<rapidjson::SizeType>(key.size())));
    auto member = params.FindMember(name);
    if (member == params.MemberEnd()) {
        addParams(key, value);
        return;
    }
    member->value.SetString(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                            params.GetAllocator());
}

void NetworkRequest::send() {
    NetworkHandler::getInstance()->transmit(this);
}

void NetworkRequest::setOwner(loom::Ref* newOwner) {
    owner = newOwner;
}

std::string NetworkRequest::paramsText() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    params.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string NetworkRequest::getParam(const std::string& key) const {
    std::string value;
    // No early exit: a later text member with the same key overwrites the earlier result, and a
    // member that isn't text is passed over.
    for (auto member = params.MemberBegin(); member != params.MemberEnd(); ++member) {
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        if (name == key && member->value.IsString()) value = JsonUtil::textOf(member->value);
    }
    return value;
}

void NetworkRequest::deliver(bool ok, const rapidjson::Document& reply) {
    // Held for the length of the call: the callback may drop the last other reference to us.
    loom::RefPtr<NetworkRequest> self(this);
    loom::RefPtr<loom::Ref> heldOwner = owner;
    // A copy, so the callable outlives the call even if the callback replaces the member.
    NetworkCallback call = callback;
    if (call) call(ok, reply);
    owner = nullptr;
}

void NetworkRequest::cancelTransfer() {
    // The member is cleared before cancel, so a nested call finds nothing to stop, while the local
    // reference keeps the transfer alive until cancel returns.
    loom::RefPtr<loom::HttpRequest> running = transfer;
    transfer = nullptr;
    if (running) running->cancel();
}
