/*
 * Alerts block in an SDL message box, then the answer is handed to the runtime, so the caller's
 * handler runs from the frame loop and not inside showAlert. The resume handler takes the same
 * route, but only after windowMinimized has set the flag that windowRestored clears.
 */
#include "platform/system/desktop_system.hpp"

#include <SDL2/SDL.h>

namespace platform {

DesktopSystem::DesktopSystem(Runtime& runtime, Log& log, DeviceInfo info)
    : runtime_(runtime), log_(log), info_(std::move(info)) {}

void DesktopSystem::showAlert(Alert alert) {
  // Button ids are the 1-based indices the answer reports.
  std::vector<SDL_MessageBoxButtonData> buttons;
  // SDL gets bare pointers into these strings, so the alert must stay unchanged until the box has
  // closed.
  for (std::size_t i = 0; i < alert.buttons.size(); ++i)
    buttons.push_back({0, static_cast<int>(i + 1), alert.buttons[i].c_str()});
  SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                         nullptr,
                         alert.title.c_str(),
                         alert.message.c_str(),
                         static_cast<int>(buttons.size()),
                         buttons.data(),
                         nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0)
    log_.print(std::string("alert could not be shown: ") + SDL_GetError());
  // Ids start at 1, so the -1 left by a closed or failed box becomes answer 0.
  int answer = pressed > 0 ? pressed : 0;
  if (alert.onAnswer)
    runtime_.post([onAnswer = std::move(alert.onAnswer), answer] { onAnswer(answer); });
}

bool DesktopSystem::showStorePopup(const std::string& storeId, const std::vector<std::string>&) {
  log_.print("store popup for \"" + storeId + "\": no app store on this machine");
  return false;
}

void DesktopSystem::setScreenSleep(bool sleepAllowed) {
  if (sleepAllowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void DesktopSystem::windowRestored() {
  // Clearing the flag gives one resume for each minimise.
  if (!minimized_) return;
  minimized_ = false;
  runtime_.post([this] {
    if (resumeHandler_) resumeHandler_();
  });
}

}  // namespace platform
