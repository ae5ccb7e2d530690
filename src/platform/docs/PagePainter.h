#pragma once

#include "platform/docs/DocumentLayout.h"

class QPainter;

// Paints one laid-out page. The painter's unit must be the point with the origin at the page's
// top-left corner: the printer and the preview scale to their resolution first.
void paintPage(QPainter &painter, const LaidOutPage &page);
