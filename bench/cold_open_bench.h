#pragma once

// Prints open_cold_ratio_999x999_h16: opening a map after the machine has been idle for a few
// seconds, over a first touch, after the same pause, of as many freshly mapped bytes in ordinary
// pages as the open leaves resident.
void PrintOpenColdRatio();
