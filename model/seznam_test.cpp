/*
 * Exercises seznam_t and its cursors with elements that count their own births and deaths, so a
 * leak or a double delete shows as a wrong number. The fixture zeroes those counters before a test
 * and demands that no element is left after it, when the lists local to the test body are already
 * gone. Small tests pin down walking, occupancy, removal and copying on lists of at most three
 * elements. The last test runs a long random sequence against a std::list model and compares the
 * two after each completed step.
 */
#include "model/seznam.h"

#include "model/seznam_iter.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <random>
#include <vector>

namespace {

// An element that counts how often it is made and destroyed, so that every deletion shows.
struct prvek {
    static inline int zije = 0;
    static inline int smazano = 0;
    int id;
    explicit prvek(int i) : id(i) { ++zije; }
    // Written out because an implicit copy would not raise zije, while the copy's destructor would
    // still lower it.
    prvek(const prvek& o) : id(o.id) { ++zije; }
    virtual ~prvek()
    {
        --zije;
        ++smazano;
    }
    virtual prvek* kopie() const { return new prvek(*this); }
};

using seznam = seznam_t<prvek>;
using kurzor = seznam_iter_t<prvek>;

class Seznam : public ::testing::Test {
protected:
    void SetUp() override { prvek::zije = prvek::smazano = 0; }
    void TearDown() override { EXPECT_EQ(prvek::zije, 0) << "an element leaked"; }

    static void naplnit(seznam& s, std::initializer_list<int> ids)
    {
        for (int i : ids)
            s.pridej(new prvek(i));
    }

    static std::vector<int> ids(const seznam& s)
    {
        std::vector<int> out;
        for (auto* n = s.prvni; n; n = n->dalsi)
            out.push_back(n->objekt->id);
        return out;
    }

    static std::vector<int> obsazeni(const seznam& s)
    {
        std::vector<int> out;
        for (auto* n = s.prvni; n; n = n->dalsi)
            out.push_back(n->obsazeni);
        return out;
    }

    // Moves a fresh cursor onto the element with the given id.
    static void na(kurzor& k, int id)
    {
        // posun() goes on from where the cursor stands, so a cursor already past the id would miss
        // it and run off the end. FAIL() leaves only this helper; the calling test continues.
        while (prvek* p = k.posun())
            if (p->id == id)
                return;
        FAIL() << "no element " << id;
    }
};

TEST_F(Seznam, EmptyListHasNoFirstObjectAndACursorStaysBeforeTheFirst)
{
    seznam s;
    kurzor k(&s);
    EXPECT_EQ(s.prvni_objekt(), nullptr);
    EXPECT_EQ(k.posun(), nullptr);
    EXPECT_EQ(k.aktualni, nullptr);
    EXPECT_EQ(k.odeber(), nullptr);
}

TEST_F(Seznam, WalkYieldsElementsInOrderThenNullThenStartsAgain)
{
    seznam s;
    naplnit(s, {1, 2, 3});
    kurzor k(&s);
    std::vector<int> seen;
    while (prvek* p = k.posun())
        seen.push_back(p->id);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(obsazeni(s), (std::vector<int>{-1, -1, -1}));
    ASSERT_NE(k.posun(), nullptr);
    EXPECT_EQ(k.objekt()->id, 1);
}

TEST_F(Seznam, OccupancyCountsTheCursorsStandingOnANode)
{
    seznam s;
    naplnit(s, {1, 2, 3});
    kurzor a(&s), b(&s);
    na(a, 2);
    EXPECT_EQ(obsazeni(s), (std::vector<int>{-1, 0, -1}));
    na(b, 2);
    EXPECT_EQ(obsazeni(s), (std::vector<int>{-1, 1, -1}));
    // Node 2 holds 1 here; a takes it to 0 and b to -1. The second call on b must do nothing, or
    // the count would fall to -2 and a later single cursor could not remove the node.
    a.vynuluj();
    b.vynuluj();
    b.vynuluj();
    EXPECT_EQ(obsazeni(s), (std::vector<int>{-1, -1, -1}));
}

// One removal: a cursor walks to odebrat in a list of pred, and after odeber() the list must read
// po.
struct OdeberCase {
    const char* name;
    std::initializer_list<int> pred;
    int odebrat;
    std::vector<int> po;
    int kurzor_na; // 0: before the first node
    int dalsi; // what the next posun() yields, 0 for null
};

TEST_F(Seznam, RemovalLeavesTheCursorWhereTheNextStepYieldsTheFollower)
{
    // One row for each branch of odeber(). Removing 2 from 1, 2, 3 moves the cursor back to 1, so
    // posun() yields 3; removing the head leaves no node before it, so the cursor goes before the
    // first and posun() yields the new head, 2.
    const OdeberCase cases[] = {
        {"middle", {1, 2, 3}, 2, {1, 3}, 1, 3},
        {"head", {1, 2}, 1, {2}, 0, 2},
        {"tail", {1, 2, 3}, 3, {1, 2}, 2, 0},
        {"only", {1}, 1, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            seznam s;
            naplnit(s, c.pred);
            kurzor k(&s);
            na(k, c.odebrat);
            // smazano keeps growing from case to case, so only the difference counts: odeber()
            // deletes the listed element, while the returned copy lives until the delete below.
            const int pred_smazano = prvek::smazano;
            prvek* kopie = k.odeber();
            ASSERT_NE(kopie, nullptr);
            EXPECT_EQ(kopie->id, c.odebrat);
            EXPECT_EQ(prvek::smazano, pred_smazano + 1);
            delete kopie;
            EXPECT_EQ(ids(s), c.po);
            EXPECT_EQ(s.prvni == nullptr, s.posledni == nullptr);
            if (s.prvni) {
                EXPECT_EQ(s.prvni->predchozi, nullptr);
                EXPECT_EQ(s.posledni->dalsi, nullptr);
            }
            if (c.kurzor_na == 0) {
                EXPECT_EQ(k.aktualni, nullptr);
            } else {
                ASSERT_NE(k.aktualni, nullptr);
                EXPECT_EQ(k.objekt()->id, c.kurzor_na);
                EXPECT_EQ(k.aktualni->obsazeni, 0);
            }
            prvek* p = k.posun();
            EXPECT_EQ(p ? p->id : 0, c.dalsi);
            k.vynuluj();
        }
        EXPECT_EQ(prvek::zije, 0);
    }
}

TEST_F(Seznam, RemovalIsRefusedWhileASecondCursorStandsOnTheNode)
{
    seznam s;
    naplnit(s, {1, 2, 3});
    kurzor a(&s), b(&s);
    na(a, 2);
    na(b, 2);
    // Two cursors make the count 1, and odeber() accepts only 0; it returns before copying or
    // unlinking anything.
    EXPECT_EQ(a.odeber(), nullptr);
    EXPECT_EQ(ids(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(obsazeni(s), (std::vector<int>{-1, 1, -1}));
    EXPECT_EQ(a.objekt()->id, 2);
    EXPECT_EQ(b.objekt()->id, 2);
}

TEST_F(Seznam, CopyIsDeepInOrderAndUnoccupied)
{
    seznam s;
    naplnit(s, {1, 2, 3});
    kurzor k(&s);
    na(k, 2);
    std::unique_ptr<seznam> c(s.kopie());
    EXPECT_EQ(prvek::zije, 6);
    EXPECT_EQ(ids(*c), (std::vector<int>{1, 2, 3}));
    // The copied nodes start at -1 although the source's node 2 is occupied, since no cursor
    // stands in the new list.
    EXPECT_EQ(obsazeni(*c), (std::vector<int>{-1, -1, -1}));
    for (auto *n = s.prvni, *m = c->prvni; n; n = n->dalsi, m = m->dalsi)
        EXPECT_NE(n->objekt, m->objekt);
    EXPECT_EQ(obsazeni(s), (std::vector<int>{-1, 0, -1}));
    k.vynuluj();
}

TEST_F(Seznam, DestroyingAListDeletesEachElementOnce)
{
    {
        seznam s;
        naplnit(s, {1, 2, 3});
    }
    EXPECT_EQ(prvek::smazano, 3);
}

// Random operations against a plain reference: a std::list of ids and, for every cursor, the
// position it stands on. Every invariant and every occupancy count is checked after each step.
TEST_F(Seznam, RandomOperationsKeepTheListAndItsCursorsConsistent)
{
    const unsigned seed = 20261222;
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    seznam s;
    std::list<int> ref;
    constexpr int kKurzory = 4;
    // Copying a cursor does not raise any node's count, so the copies are taken from one that
    // stands nowhere.
    std::vector<kurzor> k(kKurzory, kurzor(&s));
    std::vector<std::list<int>::iterator> pos(kKurzory, ref.end()); // end(): before the first
    // Ids start at 1 and are not reused: 0 can mean null, and check() can count cursors by id.
    int next_id = 1;

    // ASSERT in a lambda returns only from the lambda, hence the HasFatalFailure() test after each
    // call.
    auto check = [&](int step) {
        ASSERT_EQ(ids(s), std::vector<int>(ref.begin(), ref.end())) << "step " << step;
        ASSERT_EQ(s.prvni == nullptr, s.posledni == nullptr);
        const seznam_prvek_t<prvek>* prev = nullptr;
        std::map<int, int> count;
        for (int i = 0; i < kKurzory; ++i)
            if (pos[i] != ref.end())
                ++count[*pos[i]];
        for (auto* n = s.prvni; n; prev = n, n = n->dalsi) {
            ASSERT_EQ(n->predchozi, prev) << "step " << step;
            ASSERT_EQ(n->obsazeni + 1, count[n->objekt->id]) << "step " << step;
        }
        ASSERT_EQ(s.posledni, prev);
        for (int i = 0; i < kKurzory; ++i) {
            const prvek* o = k[i].objekt();
            ASSERT_EQ(o ? o->id : 0, pos[i] == ref.end() ? 0 : *pos[i]) << "step " << step;
        }
        ASSERT_EQ(prvek::zije, static_cast<int>(ref.size()));
    };

    for (int step = 0; step < 5000; ++step) {
        const int i = static_cast<int>(rng() % kKurzory);
        switch (rng() % 6) {
        case 0:
        case 1:
            s.pridej(new prvek(next_id));
            ref.push_back(next_id++);
            break;
        case 2: {
            // From end() the model steps to begin(), and std::next of the last element is end()
            // again, just as the cursor returns to before the first.
            prvek* p = k[i].posun();
            if (!ref.empty())
                pos[i] = pos[i] == ref.end() ? ref.begin() : std::next(pos[i]);
            ASSERT_EQ(p ? p->id : 0, pos[i] == ref.end() ? 0 : *pos[i]);
            break;
        }
        case 3:
            k[i].vynuluj();
            pos[i] = ref.end();
            break;
        case 4: {
            // Cursors before the first all share end(), so that position must not count as
            // standing together.
            int others = 0;
            for (int j = 0; j < kKurzory; ++j)
                others += j != i && pos[i] != ref.end() && pos[j] == pos[i];
            std::unique_ptr<prvek> kopie(k[i].odeber());
            if (pos[i] == ref.end() || others > 0) {
                ASSERT_EQ(kopie, nullptr);
                break;
            }
            ASSERT_NE(kopie, nullptr);
            ASSERT_EQ(kopie->id, *pos[i]);
            const auto removed = pos[i];
            const bool head = removed == ref.begin();
            // Taken before the erase, which makes removed invalid. begin() has no predecessor, so
            // removing the head puts the model at end(), as odeber() clears aktualni.
            const auto before = head ? ref.end() : std::prev(removed);
            ref.erase(removed);
            pos[i] = before;
            break;
        }
        case 5: {
            std::unique_ptr<seznam> c(s.kopie());
            ASSERT_EQ(ids(*c), std::vector<int>(ref.begin(), ref.end()));
            for (auto* n = c->prvni; n; n = n->dalsi)
                ASSERT_EQ(n->obsazeni, -1);
            break;
        }
        }
        check(step);
        if (HasFatalFailure())
            return;
    }
    for (auto& c : k)
        c.vynuluj();
}

} // namespace
