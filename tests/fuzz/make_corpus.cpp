// Writes the seed corpus of every fuzz target into the folder given (one
// sub-folder per target). The record seeds are made by the record core, so
// they are the bytes the program writes; the pictures are the smallest files
// of their kind, whole and cut short.
#include "records/layout.h"
#include "records/record.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_view_literals;
using Bytes = std::vector<std::uint8_t>;

// Root folder of the corpus, set by main from its only argument before any seed function runs;
// every seed file is placed below it.
std::filesystem::path g_root;

// Writes one seed at root/target/name, creating the target folder, and the root if needed, first;
// std::filesystem::create_directories does nothing for folders that exist and throws if it cannot
// create one. The binary, truncating stream replaces a seed of the same name from an earlier run
// and does no newline translation.
void write(std::string_view target, std::string_view name, const Bytes &bytes)
{
    const std::filesystem::path folder = g_root / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Text seeds are written as the exact bytes of the view, without a terminating zero, so each
// literal goes out in whatever encoding the compiler gave it.
void write(std::string_view target, std::string_view name, std::string_view text)
{
    write(target, name, Bytes(text.begin(), text.end()));
}

// Copies the record's bytes so a seed can be cut, doubled or prefixed without touching the record.
Bytes bytesOf(const records::Record &record) { return Bytes(record.bytes().begin(), record.bytes().end()); }

// Starts from a new record of the layout and sets each named field in list order, so a name listed
// twice keeps its last text; fields not listed keep what the new record holds.
records::Record filled(const records::Layout &layout,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    records::Record record(layout);
    for (const auto &[name, text] : fields)
        record.setText(name, text);
    return record;
}

void recordSeeds()
{
    // A complete client whose texts include accented letters, typographic quotes, a dash and a
    // euro sign, plus one attached file with its description.
    const records::Record client = filled(records::clientLayout(), {{"Name", "Maria Rossi"},
                                                                    {"Gender", "F"},
                                                                    {"BirthDate", "12/03/1985"},
                                                                    {"BirthPlace", "Città di Castello"},
                                                                    {"Street", "Via Roma 1"},
                                                                    {"City", "Milano"},
                                                                    {"Zip", "20121"},
                                                                    {"Email", "maria.rossi@example.com"},
                                                                    {"MobilePhone", "3471234567"},
                                                                    {"License", "MI1234567X"},
                                                                    {"Notes", "Prefers “small” cars – pays in €"},
                                                                    {"File01", "contract.pdf"},
                                                                    {"Desc01", "Signed contract"}});
    // All three complete records go into the same "record" folder, so the target sees client,
    // vehicle and agreement bytes alike.
    write("record", "client", bytesOf(client));

    // A vehicle record; its notes hold letters and a fraction outside plain ASCII.
    const records::Record vehicle = filled(records::vehicleLayout(), {{"Type", "Car"},
                                                                      {"Make", "Fiat"},
                                                                      {"Model", "Panda"},
                                                                      {"Plate", "AB123CD"},
                                                                      {"Year", "2019"},
                                                                      {"Color", "Blu"},
                                                                      {"Odometer", "45210"},
                                                                      {"Fuel", "Benzina"},
                                                                      {"Daily", "39.50"},
                                                                      {"Notes", "Škoda-style roof rack, ½ tank"},
                                                                      {"File01", "Photo_1.jpg"}});
    write("record", "vehicle", bytesOf(vehicle));

    // An agreement that repeats the client's name and the vehicle's make, model and plate.
    const records::Record agreement = filled(records::agreementLayout(), {{"Company01", "Carvello Rentals"},
                                                                          {"Number", "2024-0017"},
                                                                          {"Date", "05/06/2024"},
                                                                          {"Name", "Maria Rossi"},
                                                                          {"Make", "Fiat"},
                                                                          {"Model", "Panda"},
                                                                          {"Plate", "AB123CD"},
                                                                          {"Days", "3"},
                                                                          {"Total", "118.50"},
                                                                          {"PickUpTime", "09:30"},
                                                                          {"ReturnLocation", "Malpensa"}});
    write("record", "agreement", bytesOf(agreement));

    // A record cut short, as the last one of an interrupted copy would be.
    Bytes cut = bytesOf(client);
    // Keeps only the first 300 bytes of the client record, so the seed stops partway through its
    // fields.
    cut.resize(300);
    write("record", "client-cut", cut);

    // Length bytes beyond the capacity, blanks and controls around texts,
    // and bytes left after a text that was shortened.
    records::Record damaged(records::vehicleLayout());
    // The long text is set first and the short one over it, so the field's bytes after "Alfa" are
    // those left from the longer text.
    damaged.setText("Make", "Alfa Romeo Giulietta");
    damaged.setText("Make", "Alfa");
    auto bytes = damaged.bytes();
    const records::Layout &layout = records::vehicleLayout();
    // Writes 0xFF into the first byte of the Year field; the Plate steps below treat a field's
    // first byte as its length, so here that byte holds the largest value one byte can.
    bytes[layout.offset(*layout.indexOf("Year"))] = 0xFF;
    const std::size_t plate = layout.offset(*layout.indexOf("Plate"));
    const std::string_view padded = "\t  AB 123\r\n\x01";
    // The Plate field's first byte gets the padded text's length, 12 (tab, two blanks, "AB 123",
    // CR, LF and 0x01), and the text follows it.
    bytes[plate] = static_cast<std::uint8_t>(padded.size());
    std::copy(padded.begin(), padded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(plate) + 1);
    write("record", "vehicle-damaged", bytesOf(damaged));

    // One agreement record's length of 0xFF bytes: any byte read as a length holds the largest
    // value a byte can.
    write("record", "all-ff", Bytes(records::kAgreementRecordLength, 0xFF));
    Bytes everyByte;
    // Appends the values 0 to 255 once each in order; the counter is an int so the loop ends,
    // where an 8-bit counter would wrap back to 0.
    for (int b = 0; b < 256; ++b)
        everyByte.push_back(static_cast<std::uint8_t>(b));
    write("record", "every-byte", everyByte);
}

// The export target: a first byte picking the file, then its records.
void exportSeeds()
{
    // Puts the selector byte in front of the record bytes; below, 0 goes with client records, 1
    // with a vehicle record and 2 with agreement-length bytes.
    auto prefixed = [](std::uint8_t which, const Bytes &records) {
        Bytes out{which};
        out.insert(out.end(), records.begin(), records.end());
        return out;
    };
    // Notes with markup characters, a street with a CR LF break inside it and a city given with
    // escaped non-ASCII bytes.
    records::Record client = filled(records::clientLayout(), {{"Name", "Maria Rossi"},
                                                              {"Notes", "a<b&c > d"},
                                                              {"Street", "Via Roma 1\r\nRimini"},
                                                              {"City", "Citt\xC3\xA0"}});
    Bytes two = bytesOf(client);
    two.insert(two.end(), two.begin(), two.end());
    // Selector 0 followed by the client bytes gathered in `two`.
    write("export", "clients-markup-and-breaks", prefixed(0, two));
    // A vehicle whose notes hold table-cell markup and a line feed.
    records::Record vehicle = filled(records::vehicleLayout(), {{"Type", "Car"}, {"Notes", "<td>\n</tr>"}});
    write("export", "vehicle-cell-markup", prefixed(1, bytesOf(vehicle)));
    // Seven more 0xFF bytes than one agreement record, so the bytes end with an incomplete second
    // record.
    write("export", "agreement-all-ff", prefixed(2, Bytes(records::kAgreementRecordLength + 7, 0xFF)));
}

void codepageSeeds()
{
    // Each codepage seed is plain text for the target to convert; this one holds letters of
    // Western European languages.
    write("codepage", "western", "Città, Ærø, Straße, naïve façade");
    write("codepage", "high-range", "€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ");
    // Letters of other Latin alphabets, full-width letters and digits, and two characters given as
    // universal character names.
    write("codepage", "best-fit", "Łódź, Bucureşti, Șt, ā ē ī, ＡＢＣ１２３, a\u2002b, x\u2212y");
    write("codepage", "combining", "e\xCC\x81 a\xCC\x88 n\xCC\x83");
    // Passed through unchanged, so the target meets these byte sequences exactly as written.
    write("codepage", "malformed", "\xC3 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xF8\x88\x80\x80\x80 \xE2\x82");
    write("codepage", "outside", "\xF0\x9F\x9A\x97 \xE4\xB8\xAD \xD0\x96");
    Bytes everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.push_back(static_cast<std::uint8_t>(b));
    // The same 256 byte values as the record seed, here given to the codepage target.
    write("codepage", "every-byte", everyByte);
}

// section, key, value and file content, split at 0x1F by the target.
std::string settingsInput(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view content)
{
    // Joins the four parts with the single byte 0x1F: "S", "k", "v", "c" give S 0x1F k 0x1F v 0x1F
    // c, seven bytes; an empty content ends the input with a separator.
    std::string out;
    out.append(section).append("\x1F").append(key).append("\x1F").append(value).append("\x1F").append(content);
    return out;
}

void inifileSeeds()
{
    // LF line ends, a blank line between the two sections and a final line break.
    const std::string_view lf = "[Company]\nName=Carvello Rentals\nStreet=Via Roma 1\n\n[Agreement]\nNumber=17\n";
    // A key the [Company] section does not have yet.
    write("inifile", "lf-new-key", settingsInput("Company", "City", "Torino", lf));
    // Section and key spelled in other letter case than in the content, which holds [Agreement]
    // and Number.
    write("inifile", "lf-existing-key", settingsInput("agreement", "NUMBER", "18", lf));

    // CR LF line ends with a comment line, blanks around '=' and a value in double quotes.
    const std::string_view crlf =
        "; settings of the desk\r\n[Company]\r\nName = \"Carvello Rentals\"\r\nPhone=011 555 0100\r\n\r\n"
        "[Printer]\r\nCopies=2\r\n";
    // The new value carries single quotes and an ampersand in place of the double-quoted one.
    write("inifile", "crlf-quoted", settingsInput("Company", "Name", "'Carvello & Co'", crlf));
    // A section the content lacks.
    write("inifile", "crlf-new-section", settingsInput("Language", "Current", "Italiano", crlf));
    // A value that itself holds a CR LF and a lone LF.
    write("inifile", "crlf-line-breaks", settingsInput("Printer", "Footer", "line one\r\nline two\n", crlf));

    // Content that starts with the UTF-8 byte order mark, with blanks kept around a value.
    const std::string_view bom = "\xEF\xBB\xBF[Società]\r\nNome=Città\r\nNote=  spazi  \r\n";
    // The section argument is in capitals while the content's section name is not.
    write("inifile", "bom-utf8", settingsInput("SOCIETÀ", "Nome", "Ça va — bene", bom));
    // Content made of the byte order mark and nothing else.
    write("inifile", "bom-only", settingsInput("Company", "Name", "x", "\xEF\xBB\xBF"));

    // The content spells its names with single high bytes rather than UTF-8 sequences and has the
    // same section twice; the arguments are UTF-8.
    const std::string_view ansi = "[Soci\xE9t\xE9]\nNom=Caf\xE9\n[Soci\xE9t\xE9]\nNom=second";
    write("inifile", "ansi-duplicate-sections", settingsInput("Société", "Nom", "Crème brûlée", ansi));
    // Content without a line break after its last line.
    write("inifile", "no-final-break", settingsInput("Other", "Key", "value", "[A]\nk=v"));
    // Empty content, so the input ends with the third separator.
    write("inifile", "empty", settingsInput("Company", "Name", "Carvello", ""));
    write("inifile", "stray-lines",
          settingsInput("S", "k", "v", "garbage\n[unclosed\n=novalue\n[S]\n  ; k=comment\nk\n\x00\x01=x\nk = old\n"sv));
    // A value of 2100 characters; the temporary string lives until the call returns, so the view
    // taken from it stays valid.
    write("inifile", "long-value", settingsInput("S", "k", std::string(2100, 'v'), "[S]\nk=short\n"));
    // Names with blanks around them were once written but never found again.
    write("inifile", "blanks-around-names", settingsInput(" Company\t", "\tName ", "new", "[Company]\r\nName=old\r\n"));
    // Line breaks inside the section and key names, while the content holds a section written with
    // a blank.
    write("inifile", "line-break-in-names", settingsInput("Rental\nCompany", "Line 1\r\n", "x", "[Rental Company]\n"));
}

// The smallest baseline JPEG: one 8 x 8 grey block whose DC and AC tables
// each hold a single one-bit code. `extra` goes between the tables and the
// scan header (a restart interval, say), `scan` is the entropy-coded data.
Bytes jpeg(int width, const Bytes &extra, const Bytes &scan)
{
    // The first segment's length field, 0x10 = 16, counts its own two bytes and the 14 after them.
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    // Length 0x43 = 67: two length bytes, one table byte and the 64 entries that follow, each 1.
    out.insert(out.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});
    out.insert(out.end(), 64, 0x01);
    // `width` is cast to one byte, so only widths up to 255 come out as given; the length 0x0B =
    // 11 covers the eleven bytes from 0x00 0x0B to the end of this list.
    out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, static_cast<std::uint8_t>(width), 0x01, 0x01,
                           0x11, 0x00});
    // Both tables are made by one loop and differ only in the table byte; each length 0x14 = 20
    // counts two length bytes, the table byte, 0x01, fifteen zero counts and the value byte pushed
    // after them.
    for (const std::uint8_t table : {0x00, 0x10}) {
        out.insert(out.end(), {0xFF, 0xC4, 0x00, 0x14, table, 0x01});
        out.insert(out.end(), 15, 0x00);
        out.push_back(0x00);
    }
    // `extra` is inserted as given with no length checked, so a well-formed file needs it to be
    // whole segments.
    out.insert(out.end(), extra.begin(), extra.end());
    // Length 8 counts the two length bytes and the six after them; the scan data follows directly.
    out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// Little-endian, low byte first: le(78, 4) gives 4E 00 00 00. Bytes above `bytes` are dropped, so
// le(0x12345, 2) gives 45 23.
Bytes le(std::uint32_t value, int bytes)
{
    Bytes out;
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    return out;
}

void append(Bytes &out, const Bytes &more) { out.insert(out.end(), more.begin(), more.end()); }

// A 24-bit bitmap with the 40-byte header; rows are padded to 4 bytes.
Bytes bitmap(int width, int height, std::uint32_t compression = 0, std::uint32_t imageSize = 0)
{
    // Each row's bits, width * 24, rounded up to a multiple of 32 and turned into bytes: width 3
    // gives (72 + 31) / 32 * 4 = 12, of which 9 are pixels and 3 padding.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 24 + 31) / 32 * 4;
    // A negative height only changes row order, so the row count uses its magnitude: -2 gives 2
    // rows.
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    // Uncompressed sizes come from the rows; otherwise `imageSize` is taken as given. bitmap(3, 2)
    // gets 12 * 2 = 24 pixel bytes and a file size of 54 + 24 = 78.
    const std::uint32_t pixels = compression == 0 ? stride * rows : imageSize;
    Bytes out = {'B', 'M'};
    append(out, le(54 + pixels, 4));
    append(out, le(0, 4));
    // 54 is the 14-byte file header plus the 40-byte header that follows, so the pixels start
    // right after both.
    append(out, le(54, 4));
    append(out, le(40, 4));
    append(out, le(static_cast<std::uint32_t>(width), 4));
    // The cast keeps a negative height as its two's complement: -2 becomes FE FF FF FF.
    append(out, le(static_cast<std::uint32_t>(height), 4));
    append(out, le(1, 2));
    append(out, le(24, 2));
    append(out, le(compression, 4));
    append(out, le(pixels, 4));
    append(out, le(2835, 4));
    append(out, le(2835, 4));
    append(out, le(0, 4));
    append(out, le(0, 4));
    // Pixel bytes follow k * 37 cut to one byte (0, 37, 74, …), so neighbouring bytes differ; for
    // a compressed bitmap they are `imageSize` such bytes.
    for (std::uint32_t k = 0; k < pixels; ++k)
        out.push_back(static_cast<std::uint8_t>(k * 37));
    return out;
}

// A bitmap with the old 12-byte header of OS/2 1.x.
Bytes coreBitmap(int width, int height)
{
    // Same row rounding as bitmap, but width and height are written in two bytes each and a
    // negative height is not handled: coreBitmap(2, 2) gets 8 * 2 = 16 pixel bytes and a file size
    // of 26 + 16 = 42.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 24 + 31) / 32 * 4;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(height);
    Bytes out = {'B', 'M'};
    append(out, le(26 + pixels, 4));
    append(out, le(0, 4));
    append(out, le(26, 4));
    append(out, le(12, 4));
    append(out, le(static_cast<std::uint32_t>(width), 2));
    append(out, le(static_cast<std::uint32_t>(height), 2));
    append(out, le(1, 2));
    append(out, le(24, 2));
    out.insert(out.end(), pixels, 0x80);
    return out;
}

// Takes the bytes by value, so the source stays whole; every call here shrinks, as a larger size
// would add zero bytes.
Bytes cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

void pictureSeeds()
{
    // One 8 x 8 block and a single scan byte.
    const Bytes tiny = jpeg(8, {}, {0x3F});
    write("pictureprobe", "tiny.jpg", tiny);
    // Seven bytes of text after the end marker.
    write("pictureprobe", "tiny-trailer.jpg", [&] {
        Bytes b = tiny;
        append(b, Bytes{'t', 'r', 'a', 'i', 'l', 'e', 'r'});
        return b;
    }());
    // Without the two end-marker bytes.
    write("pictureprobe", "tiny-no-end.jpg", cut(tiny, tiny.size() - 2));
    // The 20-byte first segment, the 5 bytes that open the table segment and its first 5 entries.
    write("pictureprobe", "tiny-cut-headers.jpg", cut(tiny, 30));
    // Drops the end marker and the single scan byte, so the file stops right after the scan
    // header.
    write("pictureprobe", "tiny-cut-scan.jpg", cut(tiny, tiny.size() - 3));
    // Two blocks with a restart marker between them.
    write("pictureprobe", "restart.jpg", jpeg(16, {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x01}, {0x3F, 0xFF, 0xD0, 0x3F}));
    // Scan data with a stuffed 0xFF and fill bytes before the end marker;
    // only the structure counts here.
    write("pictureprobe", "stuffed.jpg", jpeg(8, {}, {0x3F, 0xFF, 0x00, 0x12, 0xFF, 0xFF}));

    // 3 x 2 pixels, 78 bytes in all as traced in bitmap.
    const Bytes bmp = bitmap(3, 2);
    write("pictureprobe", "tiny.bmp", bmp);
    // 77 bytes: the last pixel byte is missing.
    write("pictureprobe", "tiny-one-short.bmp", cut(bmp, bmp.size() - 1));
    // The 54 header bytes and no pixels.
    write("pictureprobe", "tiny-header-only.bmp", cut(bmp, 54));
    // Negative height: 2 rows of 8 bytes, 16 pixel bytes.
    write("pictureprobe", "top-down.bmp", bitmap(2, -2));
    // Compression 1 with 12 pixel bytes declared and written.
    write("pictureprobe", "rle.bmp", bitmap(4, 4, 1, 12));
    write("pictureprobe", "core.bmp", coreBitmap(2, 2));
    // The 26 header bytes and 4 of the 16 pixel bytes.
    write("pictureprobe", "core-cut.bmp", cut(coreBitmap(2, 2), 30));
    // The largest rows a header can announce: their size once overflowed.
    write("pictureprobe", "huge-rows.bmp", [] {
        Bytes b = bitmap(1, 1);
        // By bitmap's field order, bytes 18–21 hold the width and 22–25 the height, both set to
        // 0x7FFFFFFF, and bytes 28–29 the bits per pixel, set to 0xFFFF; the size fields stay
        // those of the 1 x 1 bitmap.
        b[18] = b[19] = b[20] = 0xFF;
        b[21] = 0x7F;
        b[22] = b[23] = b[24] = 0xFF;
        b[25] = 0x7F;
        b[28] = b[29] = 0xFF;
        return b;
    }());
}

} // namespace

// Sits outside the unnamed namespace yet uses its helpers, which are visible in this file.
void planningSeeds()
{
    // Texts: the four date and time fields of a period, one a line.
    write("planning", "dates-and-times", "12/03/2026\n09:30\n14/03/2026\n18:00");
    // A date and time on one line, an empty line and a date written with dots.
    write("planning", "time-after-date", "12/03/2026 09:30\n\n14.03.2026\n");
    // A day past the month's end, a time with a dot, a two-digit year and the hour 24.
    write("planning", "unreadable", "31/02/2026\n9.30\n1/3/26\n24:00");
    write("planning", "return-first", "14 03 2026\n\n12-3-2026\n");
    // A plate in lower case with a dash, a dot and blanks on both sides.
    write("planning", "plate", " gx-123.zz ");
    // Records: an agreement on the board, a returned one and a damaged one.
    const records::Layout &layout = records::agreementLayout();
    // An agreement with both dates and times set; its pick-up hour has one digit.
    write("planning", "agreement",
          bytesOf(filled(layout, {{"Number", "1043"},
                                  {"Name", "Rossi"},
                                  {"Plate", "GX 123 ZZ"},
                                  {"PickUpDate", "08/12/2026"},
                                  {"PickUpTime", "9:30"},
                                  {"ReturnDate", "14/12/2026"},
                                  {"ReturnTime", "18:00"}})));
    // An agreement with an odometer reading set, given dates in single-digit form and no times.
    write("planning", "agreement-returned",
          bytesOf(filled(layout, {{"Number", "7"},
                                  {"Plate", "AB123CD"},
                                  {"OdoIn", "41200"},
                                  {"PickUpDate", "1/3/2026"},
                                  {"ReturnDate", "3/3/2026"}})));
    // The record length comes from the layout here, where the other all-0xFF seeds use the
    // constant.
    Bytes damaged(layout.recordLength(), 0xFF);
    write("planning", "agreement-all-ff", damaged);
}

int main(int argc, char **argv)
{
    // Exactly one argument, the corpus folder, is needed; anything else prints the usage and exits
    // with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    // Set before any seed function, because every write builds its path from it.
    g_root = argv[1];
    recordSeeds();
    exportSeeds();
    codepageSeeds();
    inifileSeeds();
    pictureSeeds();
    planningSeeds();
    return 0;
}
