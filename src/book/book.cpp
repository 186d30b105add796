/*
 * Builds the engine modules around one platform, sets the reader's state to its starting values
 * and turns to the first page. The modules are wired by reference and share gal, so the member
 * order in book.hpp decides what exists when. start() fills gal before it starts the page machine,
 * which reads the page to build from there.
 */
#include "book/book.hpp"

#include "pages/register_pages.hpp"
#include "platform/audio/audio.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/system/system.hpp"

namespace book {

// Members are made in the order book.hpp declares them, whatever the order of this list, so a
// constructor here may call only into modules declared earlier and must merely bind the later
// ones.
Book::Book(platform::Platform& platform, BookOptions options)
    : platform(platform),
      gal(platform.runtime),
      device(computeDevice(platform.system->deviceInfo(), platform.screen, platform.log)),
      // Silenced first of all, so that only the device profile's line comes out.
      debugConsole(platform, gal, device, !options.diagnostics),
      animpresets(platform.runtime, gal, platform.log),
      scTable(platform.log, platform.runtime.random, platform.documents),
      pageMachine(platform, gal, device, animpresets, bm, plist, scenetran, audiolist, pages),
      services({.platform = platform,
                .gal = gal,
                .control = pageMachine,
                .device = device,
                .plist = plist,
                .animpresets = animpresets,
                .audiolist = audiolist,
                .anchorgroups = anchorgroups,
                .tiles = tiles,
                .particles1 = particles1,
                .scTable = scTable,
                .bmOverlay = bmOverlay,
                .ui = ui,
                .overlays = overlays}),
      bm(services),
      plist(platform, gal, device),
      tiles(platform.display, platform.log, device),
      particles1(platform, gal, device, animpresets, anchorgroups),
      scenetran(platform, gal, device, animpresets, audiolist),
      audiolist(platform, gal, device),
      pages(services),
      keepAwake(platform),
      backKey(platform, gal, pageMachine, audiolist, keepAwake),
      bmOverlay(platform.runtime, device, plist, animpresets, audiolist),
      ui(device, plist, animpresets, platform.log),
      overlays(services) {
  registerPages(pages);
  registerOverlays(overlays);
}

// After this body the members go in reverse order: backKey, whose handlers reach audiolist,
// pageMachine and keepAwake, is destroyed before them.
Book::~Book() {
  // Nothing the book started may call back into it once it is gone, and what the platform
  // still holds of the book's goes while the book's modules are there to be reached.
  gal.cancelAll();
  platform.releaseProgram();
}

void Book::start() {
  audiolist.create({.list = "global"});
  platform.system->setStatusBarHidden(true);
  keepAwake.restart();
  keepAwake.makeTestIdle(device);

  gal.firstRun = true;
  gal.audioOn = true;
  platform.audio->setMasterVolume(1);
  gal.lang = "eng";
  gal.scChange = false;
  gal.isPaused = false;
  gal.isTextOn = true;
  gal.isVoOn = true;
  gal.discover = true;
  gal.cover = true;
  gal.pageCur = std::string("cover");
  // Only numbered pages up to pageNum are recorded here when left, so this stays "cover" until the
  // reader turns away from one.
  gal.pageLast = std::string("cover");
  gal.part.reset();
  // The last page that "next" can reach: from 20 changePage() without an argument goes to 21, from
  // 21 it logs and returns false.
  gal.pageNum = 21;

  // The platform's seed: the clock's whole seconds in a windowed run, fixed when headless.
  platform.runtime.random.seed(platform.seed);
  // The resume handler is installed along with the key, so on other devices BackKey does nothing
  // on resume.
  if (device.isAndroid) backKey.install();
  // Needed before any slow black turn, which fades this rectangle and reads its name without a
  // null check.
  pageMachine.makeBlackScreen();
  // Registers the "custom" effect that black and page-turn switches name, so it comes before the
  // first switch.
  pageMachine.install();
  // Switches scenes directly instead of through changePage(), so pageCur is built as set above and
  // pageLast is not touched.
  pageMachine.start();
}

std::string Book::stateLine() const {
  auto flag = [](bool value) { return value ? "1" : "0"; };
  std::string overlay = platform.scenes->overlayName();
  std::string tasks;
  // Two tasks at 1 of 3 and 0 of 2 give "1/3,0/2"; without tasks the field stays empty.
  for (const auto& task : gal.zekoTasks)
    tasks += (tasks.empty() ? "" : ",") + std::to_string(task.current) + "/" +
             std::to_string(task.total);
  return "state page=" + pageIdText(gal.pageCur) + " last=" + pageIdText(gal.pageLast) +
         " part=" + (gal.part ? pageIdText(*gal.part) : "-") + " lang=" + gal.lang +
         " text=" + flag(gal.isTextOn) + " vo=" + flag(gal.isVoOn) + " audio=" + flag(gal.audioOn) +
         " paused=" + flag(gal.isPaused) + " scene=" + platform.scenes->currentName() +
         " overlay=" + (overlay.empty() ? "-" : overlay) + " tasks=" + tasks;
}

}  // namespace book
