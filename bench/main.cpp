// Measures the editor's own code on its largest maps against floors on the same bitmap, each
// figure the median of pairs in which the thing and its floor take turns, and ends with the
// summary lines such as `redraw_ratio_999x999_h8 X`. Every map is drawn through an image and its
// listener, as the map window draws it.
//
//   tessark_bench [--h16] [--part=open|redraw|save|...]
//
// --h16 measures the large case with hexes of height 16 instead of 8; opening and editing are
// always measured on 999 x 999 hexes of height 16, the maps users paint on hexes of height 8.

#include "bench/bench.h"
#include "dialogs/dotazy_dialogu.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    bool h16 = false;
    std::string only;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--h16")
            h16 = true;
        else if (arg.rfind("--part=", 0) == 0)
            only = arg.substr(7);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    TApplication app(count, args.data());
    MistoDlg = new TMistoDlg;
    HexDlg = new THexDlg;
    TDotazyDialogu::Nastav();
    const Case small{"100x100_h30", 100, 100, 30}, large8{"999x999_h8", 999, 999, 8};
    const Case large16{"999x999_h16", 999, 999, 16};
    RunParts(Sizes{small, h16 ? large16 : large8, large16}, only);
    return 0;
}
