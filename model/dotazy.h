#pragma once

#include "base/color.h"
#include "base/text.h"

// What the editing operations ask of the user. The place dialog, the hex colour dialog and the
// warning box live in the layers above the model, which reaches them only through this face.
class dotazy_t {
public:
    virtual ~dotazy_t() = default;

    // Shows the place dialog modally; true when it closed with OK.
    virtual bool misto_ukaz() = 0;
    // The place dialog's fields after an OK, read in whatever order the caller needs.
    virtual bool misto_s_popiskem() const = 0;
    virtual int misto_strana_popisku() const = 0;
    virtual String misto_mezera() const = 0;
    virtual String misto_popisek() const = 0;
    virtual TColor misto_barva() const = 0;
    virtual int misto_obrazek() const = 0;
    virtual String misto_sirka() const = 0;
    virtual String misto_vyska() const = 0;

    // Shows the hex colour dialog modally; true when it closed with OK.
    virtual bool hex_ukaz() = 0;
    virtual TColor hex_barva() const = 0;

    // The program's warning with an OK button only.
    virtual void upozorni(const String& text) = 0;
};

// Whoever answers for the user; start-up sets the real dialogs once.
extern dotazy_t* Dotazy;
