// Writes a generated keyword-planner "Keyword Stats" export to standard
// output: two preamble lines, the header of today's exports with 12 month
// columns, and ROWS rows of distinct keywords.
//
//   gen_planner_export [--rows N] [--seed S] [--utf16]
//
// UTF-8 by default (what the sqlite3 shell's .import reads); --utf16 writes
// the planner's own form, UTF-16 with a byte-order mark.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Keywords draw uniformly from these words; the two non-ASCII ones put two-byte UTF-8 sequences
// into the output, so the --utf16 conversion has more than ASCII to handle.
const char* const kWords[] = {"red",   "shoes",  "running", "cheap",   "best",   "women",  "men",    "kids",
                              "buy",   "online", "sale",    "leather", "boots",  "summer", "winter", "sport",
                              "black", "white",  "size",    "review",  "blue",   "store",  "near",   "how",
                              "to",    "clean",  "wide",    "trail",   "hiking", "vegan",  "café",   "größe"};
const char* const kMonths[] = {"Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                               "Dec", "Jan", "Feb", "Mar", "Apr", "May"};
const char* const kCompetition[] = {"Low", "Medium", "High", "Unknown"};
// Values for both the average and each month column are drawn from these 32 entries.
const int kVolumes[] = {10,   20,   30,   50,   70,   90,   110,  140,   170,   210,   260,
                        320,  390,  480,  590,  720,  880,  1000, 1300,  1600,  1900,  2400,
                        2900, 3600, 4400, 5400, 6600, 8100, 9900, 12100, 50000, 500000};

// Text is built here in UTF-8 and written out by Flush, which empties it each time.
std::string g_out;

void Flush(bool utf16) {
    if (!utf16) {
        std::fwrite(g_out.data(), 1, g_out.size(), stdout);
    } else {
        // UTF-8 to UTF-16 little-endian; the texts here stay in the BMP.
        std::string w;
        w.reserve(g_out.size() * 2);
        for (size_t i = 0; i < g_out.size();) {
            unsigned c = static_cast<unsigned char>(g_out[i]);
            unsigned cp = c;
            // Lead bytes pick the sequence length. For example, "é" is C3 A9, and ((0x03 << 6) |
            // 0x29) gives 0xE9.
            if (c >= 0xE0) {
                cp = ((c & 0x0F) << 12) | ((g_out[i + 1] & 0x3F) << 6) | (g_out[i + 2] & 0x3F);
                i += 3;
            } else if (c >= 0xC0) {
                cp = ((c & 0x1F) << 6) | (g_out[i + 1] & 0x3F);
                i += 2;
            } else {
                ++i;
            }
            w.push_back(char(cp & 0xFF));
            w.push_back(char(cp >> 8));
        }
        std::fwrite(w.data(), 1, w.size(), stdout);
    }
    g_out.clear();
}

} // namespace

int main(int argc, char** argv) {
    long rows = 1000000;
    unsigned seed = 1;
    bool utf16 = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rows") && i + 1 < argc)
            rows = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = unsigned(std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--utf16"))
            utf16 = true;
        else {
            // Any argument other than the three options, or an option missing its value, ends the
            // run with status 2 before anything is written.
            std::fprintf(stderr, "usage: gen_planner_export [--rows N] [--seed S] [--utf16]\n");
            return 2;
        }
    }
    // The byte-order mark is written once, before the first Flush, so it opens the output.
    if (utf16)
        std::fwrite("\xff\xfe", 1, 2, stdout);
    std::mt19937 rng(seed);
    // pick(n) returns 0 to n-1 from the seeded generator, so the same seed always gives the same
    // export.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    g_out += "Keyword Stats 2026-06-01 at 10_00_00\n\"June 1, 2025 - May 31, 2026\"\n";
    g_out += "Keyword\tCurrency\tAvg. monthly searches\tThree month change\tYoY change\tCompetition\t"
             "Competition (indexed value)\tTop of page bid (low range)\tTop of page bid (high range)\t"
             "Ad impression share\tOrganic impression share\tOrganic average position\tIn account?\tIn plan?";
    for (int m = 0; m < 12; ++m)
        g_out += std::string("\tSearches: ") + kMonths[m] + (m < 7 ? " 2025" : " 2026");
    g_out += '\n';

    char buf[64];
    for (long r = 0; r < rows; ++r) {
        // Two to five words and a serial word: every keyword is distinct.
        const int words = 2 + pick(4);
        for (int w = 0; w < words; ++w) {
            g_out += kWords[pick(int(std::size(kWords)))];
            g_out += ' ';
        }
        // The row number in hex after "k" ends every keyword (row 255 gives "kff"), so no two
        // keywords repeat whatever words were drawn.
        std::snprintf(buf, sizeof buf, "k%lx", r);
        g_out += buf;
        const int volume = kVolumes[pick(int(std::size(kVolumes)))];
        // The indexed value is 0 to 100. Values 0 to 33 are labelled Low, 34 to 66 Medium, and the
        // rest High, so "Unknown" is never chosen.
        const int index = pick(101);
        // The three-month change is always 0%; the year-over-year change is -50, 0 or 50.
        std::snprintf(buf, sizeof buf, "\tUSD\t%d\t0%%\t%d%%\t%s\t%d", volume, pick(3) * 50 - 50,
                      kCompetition[index < 34   ? 0
                                   : index < 67 ? 1
                                                : 2],
                      index);
        g_out += buf;
        // Three rows in four get bids. The low bid runs from 0.05 to 20.04, and the high bid is 2,
        // 3 or 4 times that.
        if (pick(4)) {
            const double low = 0.05 + pick(2000) / 100.0;
            std::snprintf(buf, sizeof buf, "\t%.2f\t%.2f", low, low * (2 + pick(3)));
            g_out += buf;
        } else {
            // Empty bid fields keep every row at the header's column count.
            g_out += "\t\t";
        }
        // These are the five empty fields for the impression shares, the position and the two "In"
        // columns.
        g_out += "\t\t\t\t\t";
        for (int m = 0; m < 12; ++m) {
            std::snprintf(buf, sizeof buf, "\t%d", kVolumes[pick(int(std::size(kVolumes)))]);
            g_out += buf;
        }
        g_out += '\n';
        // Flushing only at a row's end keeps every UTF-8 sequence whole for the conversion.
        if (g_out.size() > (1u << 20))
            Flush(utf16);
    }
    // Writes whatever is left after the last row.
    Flush(utf16);
    return 0;
}
