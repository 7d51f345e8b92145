#pragma once

namespace skarvel {

class App;

// The eight world scenes, each the flight scene built with its catalogue entry, and the jet designer.
void registerWorldScenes(App& app);

}  // namespace skarvel
