#pragma once

// Shows the wait cursor over every window for as long as it lives, so that the normal cursor
// comes back however the work ends, an exception included. Instances nest.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool shown_;
};
