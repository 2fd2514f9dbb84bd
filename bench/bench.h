#pragma once

#include "forms/image.h"
#include "graphics/bitmap.h"
#include "model/mapa.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the benchmark's parts share: the map sizes, maps opened the way the map window opens
// them, timing in pairs against a floor, and the summary lines every part adds to.

struct Case {
    std::string name;
    int rows, cols, height;
};

// How the cells and places of a measured map look.
enum class Look {
    // One colour, no places: a new map as the editor opens it.
    kBare,
    // One colour, a place on every tenth cell, half towns, half towers.
    kPlaces,
    // 30% of cells in 8 colours, no places.
    kTerrain,
    // Every cell its own colour, no places.
    kColours,
    // 30% of cells in random colours, 3,000 places at random spots, of random kinds and sizes
    // 10-60, with labels of 0-20 characters on random sides.
    kPainted,
    // As painted, with 20,000 places.
    kLabelled,
};

// A map in an image as the map window holds it: the image's listener hears every drawing.
struct Window {
    TImage image;
    std::unique_ptr<mapa_t> mapa;

    TBitmap& bitmap() { return *image.GetBitmap(); }
    // The bitmap's own picture: it is not shared, so it is written in place.
    QImage& picture() { return const_cast<QImage&>(image.GetBitmap()->Image()); }
};

// What the map window does from the new-map dialog's values to the first full picture, with
// the cells and places made to look so before the picture is drawn.
std::unique_ptr<Window> OpenMap(const Case& c, Look look);
// A full redraw through the window's canvas, to the finished picture.
void Redraw(Window& w);
// Sets every byte of the window's picture, the floor of a redraw.
void MemsetFloor(Window& w);

double Since(std::chrono::steady_clock::time_point start);
template <class F>
double Seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return Since(start);
}
double Median(std::vector<double> values);
double ResidentBytes();
// The dialogs answer OK at once through their test seam, the hex colour dialog with aqua and
// yellow in turn, so that every recolour changes the picture.
void AnswerDialogsAtOnce();

// The medians of n pairs in which the thing and its floor take turns at going first, and the
// median of the ratios of each pair.
struct Paired {
    double ours, floor, ratio;
};
Paired Pairs(int n, const std::function<double()>& ours, const std::function<double()>& floor);

// The measured sizes: the small map, the large one (height 8, or 16 with --h16), and the
// height-16 map that opening and editing are measured on.
struct Sizes {
    Case small, large, large16;
};

// One summary line; lines are printed in order of their rank.
struct Line {
    int rank;
    std::string name;
    double value;
    int decimals;
};

// A part of the benchmark; parts run in order of rank and add their lines and remarks.
using Part = std::function<void(const Sizes&, std::vector<Line>& lines)>;
bool AddPart(int rank, const std::string& name, Part part);
// Every part, or only the one of that name.
void RunParts(const Sizes& sizes, const std::string& only);

constexpr int kPairs = 9;
