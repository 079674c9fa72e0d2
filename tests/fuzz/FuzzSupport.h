#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loom {
class Application;
class Node;
}  // namespace loom

// What every fuzz target shares: one private writable folder for the run, the asset pack as the
// search path, the game put back to a fresh install before each input, frames stepped with a
// fixed dt, and a rule check that stops the run when an input breaks what the game promises, so
// that the input is kept like a crash. The targets run under libFuzzer in the fuzz build and
// replay their kept inputs in every other build (ReplayMain.cpp).
namespace fuzz {

// The input as text; it may hold NUL bytes.
std::string text(const uint8_t* data, std::size_t size);
// The text's lines without their line ends; a last line without one counts too.
std::vector<std::string> lines(const std::string& text);

// The run's writable folder (ends with "/"): made on first use, removed when the run ends.
const std::string& writableDir();
// The asset pack the game reads (the built pack of the normal build). The targets read a catalogue
// cut down to the first three episodes and a stage of every later size in its place.
std::string packDir();
// Asset files in `dir` stand in for the pack's.
void searchFirst(const std::string& dir);
void writeFile(const std::string& path, const std::string& contents);
std::string readFile(const std::string& path);

// The engine and every manager as a fresh install finds them: the pack as the search path, no
// stored settings, no local store, no scene, no queued request, an empty mailbox to the map. The
// stage catalogue and the English texts stay loaded from the pack.
void freshInstall();
// Frames of 1/60 s, as the host's loop runs them.
void runFrames(int count);
// Down and up on the node's centre, as a finger does.
void tap(const loom::Node* node);
// The running scene's main layer.
loom::Node* mainLayer();
// The game's application object, made through the library's load hook on first use.
loom::Application* application();

// Stops the run with `rule` when it does not hold.
void require(bool holds, const std::string& rule);
// Every number of the player's state lies in the range of its kind, whatever came in.
void requirePlayerInRange();

}  // namespace fuzz
