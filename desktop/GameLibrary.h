#pragma once

#include <string>

// The game library as the host loads it: opened with dlopen, as the phone's activity loads it,
// then searched for its load hook and the activity's callbacks. It stays loaded until the process
// ends, since the Java VM keeps pointers into it.
class GameLibrary {
public:
    bool open(const std::string& path, std::string* error);
    void* handle() const { return handle_; }
    // The address of an exported symbol, or null.
    void* find(const char* symbol) const;

private:
    void* handle_ = nullptr;
};
