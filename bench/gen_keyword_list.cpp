// Writes a keyword list of realistic phrases, one per line (UTF-8), for the
// list-operation benchmarks.
//
//   gen_keyword_list [--count N] [--words K] [--duplicates PCT] [--seed S]
//   gen_keyword_list --terms N [--seed S]
//
// Phrases have 2 to 6 words (K words with --words), about 25 bytes on
// average. PCT percent of the lines (30 by default) repeat an earlier phrase
// in another case: all upper, first letters upper or a few letters flipped.
// With --terms, prints N negative-keyword terms instead: a fifth of them
// words that occur in the phrases, the rest words that do not.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The word pool for phrases. A few entries are UTF-8 byte escapes, split into adjacent literals
// because a \x escape goes on through every following hex digit: "\x9f" "e" keeps the 'e' out of
// the escape.
const char* const kWords[] = {
    "shoes",
    "running",
    "women",
    "men",
    "kids",
    "cheap",
    "best",
    "buy",
    "online",
    "sale",
    "leather",
    "boots",
    "summer",
    "winter",
    "sport",
    "black",
    "white",
    "size",
    "review",
    "discount",
    "store",
    "near",
    "me",
    "how",
    "to",
    "clean",
    "wide",
    "fit",
    "trail",
    "hiking",
    "vegan",
    "red",
    "blue",
    "green",
    "brown",
    "grey",
    "pink",
    "dress",
    "shirt",
    "jacket",
    "coat",
    "jeans",
    "skirt",
    "socks",
    "hat",
    "scarf",
    "gloves",
    "bag",
    "wallet",
    "watch",
    "ring",
    "necklace",
    "gold",
    "silver",
    "cotton",
    "wool",
    "silk",
    "linen",
    "denim",
    "suede",
    "canvas",
    "rubber",
    "sole",
    "heel",
    "flat",
    "sandals",
    "slippers",
    "trainers",
    "sneakers",
    "loafers",
    "pumps",
    "wedge",
    "ankle",
    "knee",
    "high",
    "low",
    "top",
    "mid",
    "waterproof",
    "breathable",
    "light",
    "heavy",
    "warm",
    "cool",
    "soft",
    "hard",
    "new",
    "used",
    "vintage",
    "classic",
    "modern",
    "retro",
    "casual",
    "formal",
    "wedding",
    "party",
    "office",
    "work",
    "school",
    "travel",
    "beach",
    "garden",
    "home",
    "kitchen",
    "table",
    "chair",
    "sofa",
    "bed",
    "lamp",
    "rug",
    "mirror",
    "shelf",
    "desk",
    "cabinet",
    "drawer",
    "pillow",
    "blanket",
    "towel",
    "curtain",
    "vase",
    "candle",
    "frame",
    "clock",
    "plant",
    "pot",
    "tool",
    "drill",
    "saw",
    "hammer",
    "paint",
    "brush",
    "roller",
    "ladder",
    "hose",
    "mower",
    "grill",
    "tent",
    "camping",
    "fishing",
    "rod",
    "reel",
    "bait",
    "boat",
    "kayak",
    "bike",
    "helmet",
    "lock",
    "pump",
    "tyre",
    "chain",
    "pedal",
    "saddle",
    "phone",
    "case",
    "charger",
    "cable",
    "screen",
    "laptop",
    "tablet",
    "mouse",
    "keyboard",
    "monitor",
    "printer",
    "camera",
    "lens",
    "tripod",
    "speaker",
    "headphones",
    "wireless",
    "bluetooth",
    "smart",
    "digital",
    "portable",
    "mini",
    "pro",
    "max",
    "plus",
    "ultra",
    "deluxe",
    "premium",
    "budget",
    "price",
    "deal",
    "coupon",
    "code",
    "free",
    "shipping",
    "delivery",
    "returns",
    "outlet",
    "brand",
    "quality",
    "size",
    "guide",
    "chart",
    "uk",
    "us",
    "eu",
    "2024",
    "2025",
    "for",
    "with",
    "and",
    "in",
    "on",
    "of",
    "the",
    "a",
    "organic",
    "natural",
    "recipe",
    "easy",
    "quick",
    "healthy",
    "diet",
    "food",
    "coffee",
    "tea",
    "wine",
    "beer",
    "cake",
    "bread",
    "pizza",
    "pasta",
    "salad",
    "soup",
    "sauce",
    "spice",
    "oil",
    "honey",
    "sugar",
    "flour",
    "caf\xc3\xa9",
    "gr\xc3\xb6\xc3\x9f"
    "e",
    "ni\xc3\xb1os",
    "sch\xc3\xbc"
    "he",
    "cr\xc3\xa8me",
    "fa\xc3\xa7"
    "ade",
    "hotel",
    "flight",
    "car",
    "rental",
    "insurance",
    "loan",
    "mortgage",
    "bank",
    "credit",
    "card",
    "account",
    "tax",
    "lawyer",
    "doctor",
    "dentist",
    "clinic",
    "course",
    "class",
    "lesson",
    "tutor",
    "teacher",
    "book",
    "ebook",
    "audio",
};
// The count follows the array, so adding words needs no other change.
constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// None of these terms is in kWords, so a generated phrase never contains one as a whole word.
const char* const kAbsentTerms[] = {
    "jobs",      "salary",    "career",     "torrent",   "crack",       "keygen",    "porn",     "xxx",
    "wiki",      "meaning",   "definition", "translate", "lyrics",      "chords",    "tabs",     "youtube",
    "facebook",  "twitter",   "reddit",     "forum",     "login",       "password",  "download", "pdf",
    "template",  "sample",    "example",    "homework",  "essay",       "thesis",    "quiz",     "test",
    "answers",   "cheat",     "hack",       "mod",       "apk",         "emulator",  "rom",      "iso",
    "repair",    "manual",    "parts",      "diagram",   "wiring",      "schematic", "recall",   "lawsuit",
    "scam",      "complaint", "refund",     "cancel",    "unsubscribe", "stock",     "shares",   "dividend",
    "crypto",    "bitcoin",   "casino",     "poker",     "betting",     "lottery",   "dating",   "singles",
    "horoscope", "tarot",     "psychic",    "ghost",     "zombie",      "anime",     "manga",    "cosplay",
    "fanfic",    "meme",      "gif",        "wallpaper", "ringtone",    "emoji",     "font",     "icon",
};
constexpr size_t kAbsentCount = sizeof(kAbsentTerms) / sizeof(kAbsentTerms[0]);

// Lowers only ASCII A to Z by adding 32 and leaves UTF-8 bytes of 0x80 and up as they are. This
// serves as the key that makes phrases differing only in ASCII case count as one.
std::string Folded(const std::string& s) {
    std::string f = s;
    for (char& c : f)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return f;
}

// Another case of the same phrase.
std::string Recased(const std::string& s, std::mt19937_64& rng) {
    std::string r = s;
    // Picks one of three recasings with rng() % 3. Each one only raises ASCII lowercase letters,
    // so Folded of the result equals Folded of the input.
    switch (rng() % 3) {
    case 0:
        // Every lowercase letter is raised, for example "red shoes" becomes "RED SHOES".
        for (char& c : r)
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
        break;
    case 1:
        // A letter is raised when it starts the phrase or follows a space, for example "red shoes"
        // becomes "Red Shoes".
        for (size_t i = 0; i < r.size(); ++i)
            if ((i == 0 || r[i - 1] == ' ') && r[i] >= 'a' && r[i] <= 'z')
                r[i] = char(r[i] - 32);
        break;
    default: {
        bool flipped = false;
        // Each lowercase letter is raised with a chance of one in four. If none was raised, the
        // first letter is raised when it is lowercase.
        for (char& c : r)
            if (c >= 'a' && c <= 'z' && rng() % 4 == 0) {
                c = char(c - 32);
                flipped = true;
            }
        if (!flipped && !r.empty() && r[0] >= 'a' && r[0] <= 'z')
            r[0] = char(r[0] - 32);
    }
    }
    return r;
}

// Returns the value after the first occurrence of name, parsed base 10. Text that is not a number
// gives 0, and a name given as the last argument falls back.
long Arg(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    std::mt19937_64 rng(uint64_t(Arg(argc, argv, "--seed", 20240501)));
    const long terms = Arg(argc, argv, "--terms", 0);
    // In term mode no phrases are written. A zero or negative count falls through to phrase mode.
    if (terms > 0) {
        // A fifth present in the phrases, the rest absent from them.
        for (long i = 0; i < terms; ++i) {
            const char* t = i % 5 == 0 ? kWords[rng() % kWordCount] : kAbsentTerms[size_t(i) % kAbsentCount];
            std::printf("%s\n", t);
        }
        return 0;
    }
    const long count = Arg(argc, argv, "--count", 1000000);
    const long fixedWords = Arg(argc, argv, "--words", 0);
    const long dupPercent = Arg(argc, argv, "--duplicates", 30);

    // phrases keeps the first spelling of each unique phrase, and duplicates are drawn from it.
    // seen holds their folded forms.
    std::vector<std::string> phrases; // the unique ones so far
    std::unordered_set<std::string> seen;
    phrases.reserve(size_t(count));
    seen.reserve(size_t(count));
    std::string out;
    out.reserve(1 << 20);
    for (long n = 0; n < count; ++n) {
        std::string line;
        // The first line is always new because phrases is empty. After that, rng() % 100 <
        // dupPercent makes about that percent of lines duplicates: 0 gives none, and 100 or more
        // makes every later line one.
        if (!phrases.empty() && long(rng() % 100) < dupPercent) {
            line = Recased(phrases[rng() % phrases.size()], rng);
        } else {
            // The loop draws until the folded phrase is new to seen, so no unique line matches an
            // earlier one apart from ASCII case.
            do {
                // Without --words, a phrase has 2 + (0..4), that is 2 to 6, words.
                const long words = fixedWords > 0 ? fixedWords : 2 + long(rng() % 5);
                line.clear();
                for (long w = 0; w < words; ++w) {
                    if (w)
                        line += ' ';
                    line += kWords[rng() % kWordCount];
                }
            } while (!seen.insert(Folded(line)).second);
            phrases.push_back(line);
        }
        out += line;
        out += '\n';
        // Output is buffered and written in pieces of about 1 MiB rather than one write per line.
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // Writes whatever is left after the last full buffer, which may be nothing.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
