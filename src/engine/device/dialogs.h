#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/device/platform_log.h"
#include "engine/display/display_object.h"

namespace eng {

class SceneContext;

// What the dialogs need of the engine that holds them, and no more.
class DialogHost {
 public:
  // The scene an alert opened now answers to: the one being built, else the showing one.
  virtual SceneContext* activeScene() = 0;
  // Runs an answer's handler, then the scene change it asked for.
  virtual void runHandler(const std::function<void()>& fn) = 0;
  // Pictures still being drawn are finished, so a popup that attaches one finds it whole.
  virtual void finishPictures() = 0;

 protected:
  ~DialogHost() = default;
};

// How an alert closed: "clicked" with the button index from 1, or another action ("cancelled").
struct AlertEvent {
  std::string action;
  int index = 0;
};
using AlertCallback = std::function<void(const AlertEvent&)>;
using ComposerCallback = std::function<void(const std::string& result)>;

// How alerts and popups look; the game passes its own through the engine's options.
struct DialogStyle {
  std::string font = "sans";  // a family the assets know, else the system's sans
  Color dim{0, 0, 0, 140};
  Color panel{242, 242, 247};
  Color border{90, 90, 110};
  Color title{20, 20, 30};
  Color message{40, 40, 50};
  Color button{60, 120, 200};
  Color buttonText{255, 255, 255};
};

// Native alerts and the share popups, drawn as a modal layer over the game. While one is open only the
// modal layer takes touches. Both hosts draw it; the headless script may answer it directly.
class Dialogs {
 public:
  Dialogs(DialogHost& host, PlatformLog& log, DialogStyle style);
  GroupPtr layer;

  // decline is the label of the button that says no, which Escape presses; empty where none does (an
  // alert whose every button goes ahead).
  void showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                 const std::string& decline, AlertCallback cb);
  bool alertOpen() const { return alert_.open; }
  nlohmann::json alertJson() const;
  bool answerAlert(int button);  // false when no alert is open or the index is out of range
  // Presses the open alert's declining button, or the composer's Cancel; false when there is none.
  bool decline();
  bool dismissAlert();

  // The tweet composer: the result is "cancelled" or something else, such as "sent".
  void showComposer(const std::string& message, std::vector<std::string> urls, const std::string& image,
                    ComposerCallback cb);
  bool composerOpen() const { return composer_.open; }
  bool answerComposer(const std::string& result);

  // The rate-this-app popup hands the player to the store; nothing comes back.
  void showRatePopup(const std::string& iosStoreId, const std::vector<std::string>& androidStores);

  bool modal() const { return alert_.open || composer_.open; }
  void closeFor(SceneContext* owner);

 private:
  void build(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             const std::function<void(int)>& onButton);
  void closeUi();
  DialogHost& host_;
  PlatformLog& log_;
  DialogStyle style_;
  struct Alert {
    bool open = false;
    std::string title, message;
    std::vector<std::string> buttons;
    int decline = 0;  // from 1; 0: none
    AlertCallback cb;
    SceneContext* owner = nullptr;
  } alert_;
  struct Composer {
    bool open = false;
    ComposerCallback cb;
    SceneContext* owner = nullptr;
  } composer_;
};

}  // namespace eng
