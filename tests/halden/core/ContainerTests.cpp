/*
 * Tests the containers by pointing them at single letters, so that an edit and its result read as
 * short words. The helper fill turns a word into pointers and spell turns an array back into a
 * word, while Tracked records deletions for the array that owns its elements.
 */
#include "halden/core/containers/LinkedList.h"
#include "halden/core/containers/PointersArray.h"
#include "halden/core/containers/PointersSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Halden;

namespace
{
/** Letters to point at, so that an array's order reads as a word and its null slots as dots. */
const char* letter (char which)
{
    static constexpr char letters[] = "abcdefgh";
    // A letter gives the same address each time, so comparing pointers amounts to comparing
    // letters. Only 'a' to 'h' and '.' are valid.
    return which == '.' ? nullptr : &letters[which - 'a'];
}

void fill (Array<const char*>& array, std::string_view word)
{
    for (const char which : word)
        array.add (letter (which));
}

std::string spell (const Array<const char*>& array)
{
    std::string word;

    for (const auto* element : array)
        word += element != nullptr ? *element : '.';

    return word;
}

struct Tracked
{
    // Appending the name records the order of deletions as well as their number.
    ~Tracked() { deleted += name; }

    std::string& deleted;
    char name;
};
} // namespace

TEST (Array, GrowsByHalfPlusOneAndNeverShrinks)
{
    PointersArray<const char> array;
    EXPECT_EQ (array.getCapacity(), 16);

    // The seventeenth element does not fit in 16, and the new capacity follows from the count
    // needed: 17 + 17 / 2 + 1 = 26.
    fill (array, std::string (17, 'a'));
    EXPECT_EQ (array.getCapacity(), 26);

    array.removeAllOccurrences (letter ('a'));
    EXPECT_TRUE (array.isEmpty());
    EXPECT_EQ (array.getCapacity(), 26);
}

TEST (Array, EditsKeepTheOrderOfTheOtherElements)
{
    using Letters = PointersArray<const char>;
    Letters other;
    fill (other, "ad");

    // The end index of removeRange is left out unless the last argument is true. The second index
    // of move is where the element ends up. With true, moveUsingGap shifts elements only as far as
    // the null slot and leaves a new one where the element was; with false, the gap shifts like
    // any element.
    const struct
    {
        const char* before;
        std::function<void (Letters&)> edit;
        const char* after;
    } cases[] {
        { "abc", [] (Letters& a) { a.insert (1, letter ('h')); }, "ahbc" },
        { "bc", [&] (Letters& a) { a.insertAll (1, other); }, "badc" },
        { "abcd", [] (Letters& a) { EXPECT_EQ (a.removeAt (1), letter ('b')); }, "acd" },
        { "abcde", [] (Letters& a) { a.removeRange (1, 3, false); }, "ade" },
        { "abcde", [] (Letters& a) { a.removeRange (1, 3, true); }, "ae" },
        { "aba", [] (Letters& a) { a.removeLastOccurrence (letter ('a')); }, "ab" },
        { "ab", [] (Letters& a) { a.removeLastOccurrence (letter ('a')); }, "b" },
        { "abdca", [&] (Letters& a) { a.removeAllOf (other); }, "bc" },
        { "abdca", [&] (Letters& a) { a.retainAllOf (other); }, "ada" },
        { "abcd", [] (Letters& a) { a.move (0, 2); }, "bcad" },
        { "abcd", [] (Letters& a) { a.move (3, 1); }, "adbc" },
        { "ab.cd", [] (Letters& a) { a.moveUsingGap (4, 0, true); }, "dabc." },
        { "ab.cd", [] (Letters& a) { a.moveUsingGap (0, 4, true); }, ".bcda" },
        { "ab.cd", [] (Letters& a) { a.moveUsingGap (4, 0, false); }, "dab.c" },
        { "ab", [] (Letters& a) { a.setCount (4); }, "ab.." },
    };

    for (const auto& [before, edit, after] : cases)
    {
        Letters array;
        fill (array, before);
        edit (array);
        EXPECT_EQ (spell (array), after);
    }
}

TEST (PointersSet, RefusesAPointerThatItHolds)
{
    PointersSet<const char> set;
    fill (set, "abab");

    // 'b' already sits in slot 1, so slot 0 may not take it too, and a refusal changes nothing.
    EXPECT_FALSE (set.set (0, letter ('b')));
    EXPECT_FALSE (set.insertFirst (letter ('b')));
    EXPECT_EQ (spell (set), "ab");
}

TEST (OwnedPointersArray, DeletesEachElementOnceAsItLeaves)
{
    std::string deleted;

    {
        OwnedPointersArray<Tracked> array;

        for (const char name : std::string ("abcde"))
            array.add (new Tracked { deleted, name });

        // Setting an element to itself must not delete it, as the array still points at it.
        EXPECT_FALSE (array.set (0, array[0]));
        // Unlike PointersArray, this one is not padded with nulls.
        array.setCount (7);
        EXPECT_EQ (array.size(), 5);
        EXPECT_EQ (deleted, "");

        // 'b' is deleted, so there is no pointer to hand back. Next, replacing 'a' deletes it, and
        // cutting f, c, d, e to two deletes from the end: 'e', then 'd'.
        EXPECT_EQ (array.removeAt (1), nullptr);
        array.set (0, new Tracked { deleted, 'f' });
        array.setCount (2);
        EXPECT_EQ (deleted, "baed");
    }

    EXPECT_EQ (deleted, "baedcf");
}

TEST (HeapBlock, KeepsItsBytesAndZeroesNewOnes)
{
    HeapBlock<char> block;
    block.copyFrom ("abcd", 4);
    block.setSize (8);
    EXPECT_EQ (std::string (block.data(), 8), std::string ("abcd\0\0\0\0", 8));

    block.setSize (0);
    EXPECT_EQ (block.data(), nullptr);
}

TEST (LinkedList, CountsFromTheOldest)
{
    LinkedList<char> list;

    for (const char value : { 'x', 'y', 'z' })
        list.append (value);

    // Once 'x' is gone the indices close up, with 'y' at 0 and 'z' at 1.
    EXPECT_EQ (list.removeAt (0), 'x');
    EXPECT_EQ (list[1], 'z');
}
