// brixodb-build: writes the sample catalogue's tables from their readable
// UTF-8 sources into the run folder's "brixodb", in CP932 with CR LF line
// ends, every line XOR-ed with the build's key when the manifest says
// "scrambled". Each line is checked to read back unchanged.
//
//   brixodb-build MANIFEST SOURCE_DIR OUTPUT_DIR
#include "BuildConfig.h"
#include "platform/AnsiCodec.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One manifest entry: a file name, used both below SOURCE_DIR and below OUTPUT_DIR, and whether
// its lines are XOR-ed with the key.
struct Table {
    std::string name;
    bool scrambled = false;
};

// Reads the whole file as raw bytes, so line ends and a byte order mark reach the callers
// unchanged; throws when the file cannot be opened.
std::string readAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits on LF and drops one trailing CR per line, so LF and CR LF sources give the same lines. A
// final line end adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" keeps its empty
// middle line. Empty text gives no lines.
std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Blank lines and lines whose first word begins with '#' are skipped. Any other line must be
// exactly a name and one form word, or it throws. The reported line number counts every line,
// blanks and comments included.
std::vector<Table> readManifest(const fs::path &path)
{
    std::vector<Table> tables;
    int number = 0;
    for (const std::string &line : splitLines(readAll(path))) {
        ++number;
        std::istringstream words(line);
        std::string name, form, extra;
        if (!(words >> name) || name[0] == '#')
            continue;
        words >> form >> extra;
        if ((form != "scrambled" && form != "plain") || !extra.empty())
            throw std::runtime_error(path.string() + ":" + std::to_string(number) +
                                     ": expected a table name and \"scrambled\" or \"plain\"");
        tables.push_back({name, form == "scrambled"});
    }
    return tables;
}

// The function table: the pages look each function up by its lower-cased
// name, and the program's handlers by number, so a name in another case or a
// number given twice would leave a function unanswered.
void checkFunctionTable(const fs::path &source, const std::vector<std::string> &lines)
{
    std::map<int, std::string> numbers;
    std::string section;
    int number = 0;
    for (const std::string &line : lines) {
        ++number;
        const std::string where = source.string() + ":" + std::to_string(number) + ": ";
        if (line.empty() || line[0] == ';')
            continue;
        // A header line switches the section. Only name=number lines under [FUNCNO] are checked,
        // and lines elsewhere or without '=' pass unchecked.
        if (line[0] == '[') {
            section = line;
            continue;
        }
        const auto eq = line.find('=');
        if (section != "[FUNCNO]" || eq == std::string::npos)
            continue;
        const std::string name = line.substr(0, eq);
        for (const char c : name)
            if (c >= 'A' && c <= 'Z')
                throw std::runtime_error(where + "function names are looked up in lower case");
        int value = 0;
        // std::stoi skips leading blanks and stops at the first non-digit, so used is compared
        // with the length after '=' to refuse trailing text: "abc=12" passes, while "abc=12x" and
        // "abc=" both throw.
        try {
            std::size_t used = 0;
            value = std::stoi(line.substr(eq + 1), &used);
            if (used != line.size() - eq - 1)
                throw std::invalid_argument("rest");
        } catch (const std::exception &) {
            throw std::runtime_error(where + "the function number is not a whole number");
        }
        // The map keeps the first name given for each number, so the message names the earlier
        // function that already holds it.
        if (const auto [it, added] = numbers.emplace(value, name); !added)
            throw std::runtime_error(where + "number " + std::to_string(value) + " is also " + it->second + "'s");
    }
}

std::string buildTable(const fs::path &source, bool scrambled)
{
    std::string text = readAll(source);
    // A UTF-8 byte order mark is removed before splitting, so it does not become part of the first
    // line.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    const unsigned char key = buildconfig::kScrambleKey;
    std::string out;
    const std::vector<std::string> lines = splitLines(text);
    if (source.filename() == "FunctionList.ini")
        checkFunctionTable(source, lines);
    int number = 0;
    for (std::string line : lines) {
        ++number;
        // "\x01" stands for the byte 0x01 that joins the parts of a key in
        // the target tables.
        for (std::size_t at = line.find("\\x01"); at != std::string::npos; at = line.find("\\x01", at + 1))
            line.replace(at, 4, 1, '\x01');
        const std::string where = source.string() + ":" + std::to_string(number) + ": ";
        std::string bytes;
        try {
            bytes = platform::ansi::encodeStrict(line);
        } catch (const platform::ansi::CodecError &) {
            throw std::runtime_error(where + "not UTF-8, or a character without a Shift-JIS (CP932) form");
        }
        // Bytes below 0x20 other than tab and 0x01 are refused, so no CR or LF can appear inside
        // an output line. Each byte is checked before it is XOR-ed.
        for (char &c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 && b != '\t' && b != 0x01)
                throw std::runtime_error(where + "control character in the text");
            if (scrambled)
                c = static_cast<char>(b ^ key);
        }
        // The round trip undoes the XOR on a copy and decodes it strictly. A line whose CP932 form
        // decodes to different text throws instead of being written.
        std::string back = bytes;
        if (scrambled)
            for (char &c : back)
                c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
        if (platform::ansi::decodeStrict(back) != line)
            throw std::runtime_error(where + "does not read back unchanged");
        // Every line, the last one included, ends with CR LF in the output.
        out += bytes;
        out += "\r\n";
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Exit codes: 2 for a wrong argument count, 1 for any failure reported through an exception,
    // and 0 when every table was written.
    if (argc != 4) {
        std::cerr << "usage: brixodb-build MANIFEST SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    try {
        const fs::path sourceDir = argv[2], outputDir = argv[3];
        // Each table goes to a .tmp file that is renamed over the target only after the write has
        // flushed. A failure stops the run at that table, leaving its earlier target in place,
        // while tables listed before it are already replaced.
        fs::create_directories(outputDir);
        for (const Table &t : readManifest(argv[1])) {
            const std::string bytes = buildTable(sourceDir / t.name, t.scrambled);
            const fs::path target = outputDir / t.name;
            const fs::path temp = outputDir / (t.name + ".tmp");
            {
                std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), std::streamsize(bytes.size()));
                if (!out.flush())
                    throw std::runtime_error(temp.string() + ": cannot write");
            }
            fs::rename(temp, target);
        }
    } catch (const std::exception &e) {
        std::cerr << "brixodb-build: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
