#pragma once

#include <span>

// Words the shop generator builds names from. Every word carries its
// quick-search code: the pinyin initials the program's converter gives it
// (ASCII letters, digits, "." and "-" stay as they are).
namespace ShopVocabulary {

struct Word
{
    const char *text;
    const char *py;
};

// A way the goods are packed: its text in the name, how many single items it
// holds (for the price) and the unit it is sold in (null: the item's unit).
struct Pack
{
    const char *text;
    const char *py;
    int factor;
    const char *unit;
};

enum class Colours { None, Pen, Ink, Bright, Office, Paper };

struct ItemKind
{
    int top;   // index into topCategories()
    Word item;
    std::span<const Word> variants;   // third-level categories; the item name is then the variant's
    const char *unit;
    double minCost;   // purchase price range in yuan
    double maxCost;
    std::span<const Word> specs;
    Colours colours;
    std::span<const Pack> packs;   // the first entry is usually "single item"
    int shelfDays;                 // 0: the goods do not expire
    std::span<const Word> descriptions;
};

std::span<const Word> topCategories();
std::span<const ItemKind> itemKinds();
std::span<const Word> brands();
std::span<const Word> colours(Colours set);

std::span<const Word> surnames();
std::span<const Word> givenNames();
std::span<const Word> places();
std::span<const Word> organisationKinds();
std::span<const Word> supplierKinds();

std::span<const Word> remarks();   // sales document remarks
std::span<const Word> repairItems();
std::span<const Word> repairRemarks();

}
