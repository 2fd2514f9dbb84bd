#pragma once

// Prints search_ratio_999x999_h16: a recolour of a hex in the last column of the benchmark's
// big map, its search and its redraw up to the finished picture, over a memset of the picture.
void PrintSearchRatio();
