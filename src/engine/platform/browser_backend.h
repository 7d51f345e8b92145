#pragma once
#include <memory>
#include <string>

#include "engine/runtime/engine.h"

namespace eng {

// The page's canvas as the window: it fills the viewport, follows resizes and rotations, and takes touches,
// the mouse and keys. Only the web build has it. Null when the canvas cannot be drawn on.
std::unique_ptr<Backend> makeBrowserBackend(const EngineOptions& opts);

// Read from the browser: "iPhone OS" on iPhones and iPads, "Android" everywhere else; the model says which.
std::string browserPlatformName();
std::string browserModelName();

// A mouse and no touch screen: the player most likely has a keyboard too.
bool browserHasKeyboard();

// Where the page keeps the documents directory (IndexedDB, loaded before main runs) and the packed assets.
inline constexpr const char* kBrowserDocumentsDir = "/documents";
inline constexpr const char* kBrowserAssetsDir = "/assets";

// Hands the frames to the browser's animation loop at the same fixed 60 a second; never returns.
void runInBrowser(Engine& e);

}  // namespace eng
