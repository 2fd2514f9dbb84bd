// Saving a map's picture against writing the same bytes the same way (a new file beside the
// target, in the writer's pieces, renamed over the old one), and one edit of a height-16 map
// against a memset of its picture.

#include "base/text.h"
#include "bench/bench.h"
#include "forms/form.h"
#include "model/hex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

// The bitmap's writer hands the file system the picture in pieces of this size.
constexpr qint64 kWriteChunk = qint64(1) << 20;

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::currentPath() + "/tessark-bench-XXXXXX");
    return dir;
}

bool writePlain(const QByteArray& bytes, const QString& plain)
{
    QFile file(plain + ".new");
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return false;
    for (qint64 at = 0; at < bytes.size(); at += kWriteChunk) {
        const qint64 n = std::min(kWriteChunk, bytes.size() - at);
        if (file.write(bytes.constData() + at, n) != n)
            return false;
    }
    file.close();
    return std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(plain).constData()) == 0;
}

void save(const Case& c, std::vector<Line>& lines, int rank)
{
    auto w = OpenMap(c, Look::kPlaces);
    const QString path = folder().filePath("map.bmp"), plain = folder().filePath("plain.bmp");
    w->bitmap().SaveToFile(FromQString(path));
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly)) {
        std::printf("# %s: saved file unreadable\n", c.name.c_str());
        return;
    }
    const QByteArray bytes = saved.readAll();
    saved.close();
    bool failed = false;
    const Paired p = Pairs(
        kPairs, [&] { return Seconds([&] { w->bitmap().SaveToFile(FromQString(path)); }); },
        [&] { return Seconds([&] { failed |= !writePlain(bytes, plain); }); });
    if (failed)
        std::printf("# %s: plain write failed\n", c.name.c_str());
    std::printf("# %s: save %.2f ms (write %.2f)\n", c.name.c_str(), p.ours * 1000, p.floor * 1000);
    lines.push_back({rank, "save_ratio_" + c.name, p.ratio, 2});
}

double median3(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// One edit is the median of a recolour of a hex in the last column, the deletion of a selected
// place and its replacement through the place dialog, each with its search and its redraw up
// to the finished picture. The dialogs answer at once through their test seam.
void edit(const Case& c, std::vector<Line>& lines)
{
    auto w = OpenMap(c, Look::kPlaces);
    mapa_t& mapa = *w->mapa;
    AnswerDialogsAtOnce();
    // Cells of the last column, none of them under a place (places stand on every tenth cell).
    std::vector<const hex_t*> lastColumn;
    int i = 0;
    for (auto* n = mapa.hexy.prvni; n; n = n->dalsi, ++i)
        if (i >= (c.cols - 1) * c.rows && i % 10 != 0)
            lastColumn.push_back(n->objekt);
    auto finished = [&] { benchmark::DoNotOptimize(w->bitmap().Image().constBits()); };
    auto placeAt = [&](int k) {
        auto* n = mapa.mista.prvni;
        for (int j = 0; n && j < k; ++j)
            n = n->dalsi;
        return n->objekt->stred;
    };
    auto timed = [&](auto&& step) {
        return Seconds([&] {
            step();
            finished();
        });
    };
    auto select = [&](TPoint at) {
        mapa.zrus_vyber();
        mapa.vyber_objekt(at.x, at.y);
        finished();
    };
    std::vector<double> recolours, removals, replacements;
    int round = 0;
    const Paired p = Pairs(
        kPairs,
        [&] {
            ++round;
            mapa.zrus_vyber();
            const hex_t* cell = lastColumn[std::size_t(round * 37) % lastColumn.size()];
            recolours.push_back(timed([&] { mapa.vyber_objekt(cell->stred.x, cell->stred.y); }));
            select(placeAt(1000 + 97 * round));
            removals.push_back(timed([&] { mapa.vymaz_objekt(); }));
            const TPoint replaced = placeAt(5000 + 89 * round);
            select(replaced);
            replacements.push_back(timed([&] { mapa.vyber_objekt(replaced.x, replaced.y); }));
            mapa.zrus_vyber();
            return median3(recolours.back(), removals.back(), replacements.back());
        },
        [&] { return Seconds([&] { MemsetFloor(*w); }); });
    TForm::ModalAnswer = nullptr;
    std::printf("# %s: edit %.2f ms (recolour %.2f, delete %.2f, replace %.2f), memset %.2f ms\n", c.name.c_str(),
                p.ours * 1000, Median(recolours) * 1000, Median(removals) * 1000, Median(replacements) * 1000,
                p.floor * 1000);
    lines.push_back({80, "edit_ratio_" + c.name, p.ratio, 3});
}

const bool added = AddPart(40, "save", [](const Sizes& sizes, std::vector<Line>& lines) {
    save(sizes.small, lines, 30);
    save(sizes.large, lines, 40);
    edit(sizes.large16, lines);
});

} // namespace
