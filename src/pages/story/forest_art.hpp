#pragma once

#include "framework/stage_record.hpp"

namespace book {

// The screen a piece of page 1's forest is laid out for, in content units.
struct ForestScreen {
  double w = 2048, h = 1536;   // screen width and height
  double cx = 1024, cy = 768;  // screen centre
};

// The art of page 1's forest, which the last page returns to; the records name their
// images in page 1's folder.
// The frame of trees round the title picture: the green backing `treeBG` and the four corner
// layers `treeTR`, `treeTL`, `treeBR` and `treeBL`, each pinned to its screen edge.
StageList treeFrame(const ForestScreen& screen);
// The sky with its morning light and clouds (layer `bg`), and the leaves round the forest
// (layer `foliage`).
StageList forestSkyAndLeaves(const ForestScreen& screen);

}  // namespace book
