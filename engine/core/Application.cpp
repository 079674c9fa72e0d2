/*
 * Keeps the current application, its surface attributes and the device language in file-level
 * state behind static accessors.
 */
#include "engine/core/Application.h"

namespace loom {

namespace {
Application* g_application = nullptr;
ContextAttributes g_attributes;
// A function-local static is built on first use, so other static initialisers can call this early.
std::string& deviceLanguage() {
    static std::string code = "en";
    return code;
}
}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    // A newer application may have registered itself since; its pointer must stay.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setContextAttributes(const ContextAttributes& attributes) { g_attributes = attributes; }
const ContextAttributes& Application::getContextAttributes() { return g_attributes; }

void Application::setDeviceLanguageCode(const std::string& code) { deviceLanguage() = code; }
const std::string& Application::getDeviceLanguageCode() { return deviceLanguage(); }

}  // namespace loom
