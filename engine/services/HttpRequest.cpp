#include "engine/services/HttpRequest.h"

#include "engine/services/HttpClient.h"

namespace loom {

HttpRequest* HttpRequest::create() {
    auto* request = new (std::nothrow) HttpRequest();
    return finishCreate(request, request != nullptr);
}

void HttpRequest::cancel() {
    // The client may drop its reference to us; touch nothing after this call.
    HttpClient::getInstance()->cancel(this);
}

}  // namespace loom
