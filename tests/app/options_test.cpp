// The command line: what each flag sets, the modes it picks, its errors, and the link settings.
#include "app/options.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/links.h"

namespace app {
namespace {

// Drives the command-line parser, the help text and the link settings through their public
// functions and compares plain results. The small helper hands an argument list, without a program
// name, to parseOptions and returns its optional result. Most option tests are tables: a loop
// parses each row, then compares either the filled fields or the exact error text, so rewording a
// message means editing its row here. The help is read back as a string, first for words and then
// line by line. The link tests use a made-up environment, so the real one plays no part.
std::optional<Options> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = parseOptions(args, e);
    // The text is copied out after a successful parse too, so a caller's string is overwritten
    // either way. With the default null pointer it is dropped.
    if (error) *error = e;
    return o;
}

TEST(Options, NoArgumentsOpenTheWindowAtTheDesignSize) {
    const auto o = parse({});
    // ASSERT rather than EXPECT: it leaves the test when parsing failed, before the lines below
    // read through an empty optional.
    ASSERT_TRUE(o);
    EXPECT_EQ(o->mode, Mode::Window);
    EXPECT_EQ(o->width, 1136);
    EXPECT_EQ(o->height, 640);
    // The seed is optional, so "none given" stays distinct from a seed of 0, which is a legal
    // value.
    EXPECT_FALSE(o->seed);
}

TEST(Options, EveryFlagSetsItsValue) {
    // Both spellings are mixed on purpose of coverage: "--seed=42" and "--events=ev.jsonl" carry
    // their value after an equals sign, the others take the next argument. --script is also what
    // makes --headless acceptable here, since that mode needs exactly one source of input.
    const auto o =
        parse({"--headless", "--size", "2340x1080", "--seed=42", "--data", "/d", "--assets", "/a",
               "--script", "s.txt", "--shots", "out", "--events=ev.jsonl", "--store-url", "S",
               "--privacy-url", "P", "--more-games-url", "M"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->mode, Mode::Headless);
    EXPECT_EQ(o->width, 2340);
    EXPECT_EQ(o->height, 1080);
    // Comparing the optional with a plain value also proves it is set, because an empty optional
    // equals no value.
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->dataDir, "/d");
    EXPECT_EQ(o->assetsDir, "/a");
    EXPECT_EQ(o->scriptFile, "s.txt");
    EXPECT_FALSE(o->demo);
    EXPECT_EQ(o->shotsDir, "out");
    EXPECT_EQ(o->eventsFile, "ev.jsonl");
    EXPECT_EQ(o->storeUrl, "S");
    EXPECT_EQ(o->privacyUrl, "P");
    EXPECT_EQ(o->moreGamesUrl, "M");
}

TEST(Options, ModesAreChosenByTheirFlags) {
    const struct {
        std::vector<std::string> args;
        Mode mode;
        // Expected directory given to --check-assets itself. It is optional there: "/pack" is
        // taken as the directory, but in the row with "--assets" next, that flag is parsed as a
        // flag and the directory stays empty.
        std::string checkDir;
    } cases[] = {
        {{"--help"}, Mode::Help, ""},
        {{"-h"}, Mode::Help, ""},
        {{"--headless", "--bogus", "--help"}, Mode::Help, ""},
        {{"--version"}, Mode::Version, ""},
        {{"--check-assets"}, Mode::CheckAssets, ""},
        {{"--check-assets", "/pack"}, Mode::CheckAssets, "/pack"},
        {{"--check-assets", "--assets", "/a"}, Mode::CheckAssets, ""},
        {{"--headless", "--demo"}, Mode::Headless, ""},
        {{"--size", "800x600"}, Mode::Window, ""},
    };
    for (const auto& c : cases) {
        // Labels a failure with the row's first argument only, so rows that begin alike share a
        // label. front() needs every row to hold at least one argument.
        SCOPED_TRACE(c.args.front());
        std::string error;
        const auto o = parse(c.args, &error);
        // Picks out the one row that must fail to parse. The continue is needed because there are
        // no options to read the mode or directory from.
        if (c.args.size() == 3 && c.args[1] == "--bogus") {
            EXPECT_FALSE(o) << "an unknown flag is an error even beside --help";
            continue;
        }
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->mode, c.mode);
        EXPECT_EQ(o->checkAssetsDir, c.checkDir);
    }
}

TEST(Options, StartPointAndWindowFlags) {
    const struct {
        std::vector<std::string> args;
        Mode mode;
        // Empty means no --level was given. The loop compares optional with optional, so two empty
        // ones match and an empty one never matches a number.
        std::optional<int> level;
        // The name is expected back as typed: "Nope" parses without an error, so this stage does
        // not check that such a screen exists.
        std::string screen;
        bool fullscreen, hideCursor;
        std::string record;
    } cases[] = {
        {{"--level", "3"}, Mode::Window, 3, "", false, false, ""},
        {{"--headless", "--level=12", "--demo"}, Mode::Headless, 12, "", false, false, ""},
        {{"--screen", "MommySpa", "--headless", "--script", "s"},
         Mode::Headless,
         {},
         "MommySpa",
         false,
         false,
         ""},
        {{"--fullscreen", "--no-cursor", "--record", "r.txt", "--screen=Nope"},
         Mode::Window,
         {},
         "Nope",
         true,
         true,
         "r.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string error;
        const auto o = parse(c.args, &error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->mode, c.mode);
        EXPECT_EQ(o->level, c.level);
        EXPECT_EQ(o->screen, c.screen);
        EXPECT_EQ(o->fullscreen, c.fullscreen);
        EXPECT_EQ(o->hideCursor, c.hideCursor);
        EXPECT_EQ(o->recordFile, c.record);
    }
}

TEST(Options, ABadCommandLineSaysWhy) {
    // Rows that break several rules also fix which message wins. "--draw --monkey 1" lacks
    // --headless for both flags, yet must report --draw; "--headless --monkey 1 --demo" must give
    // the --monkey message, not the "exactly one of" one. Limits are probed just outside:
    // 4294967296 is one more than the largest 32-bit seed. "nan" has its own row because every
    // ordered comparison with NaN is false, so a bare "is it 0 or less" check would let it pass.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown argument \"--frobnicate\" (see --help)"},
        {{"extra"}, "unknown argument \"extra\" (see --help)"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "1136"}, "--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"1136\""},
        {{"--size", "0x640"},
         "--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"0x640\""},
        {{"--size", "99999x640"},
         "--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"99999x640\""},
        {{"--size", "-5x640"},
         "--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"-5x640\""},
        {{"--seed", "abc"}, "--seed wants a whole number from 0 to 4294967295, not \"abc\""},
        {{"--seed", "4294967296"},
         "--seed wants a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--data="}, "--data needs a value"},
        {{"--demo=1", "--headless"}, "--demo takes no value"},
        {{"--demo"}, "--demo needs --headless"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--headless"}, "--headless needs exactly one of --script FILE, --demo or --monkey SEED"},
        {{"--headless", "--demo", "--script", "s"},
         "--headless needs exactly one of --script FILE, --demo or --monkey SEED"},
        {{"--monkey", "1"}, "--monkey needs --headless"},
        {{"--headless", "--monkey", "x"}, "--monkey wants a seed from 0 to 4294967295, not \"x\""},
        {{"--headless", "--monkey", "1", "--demo"},
         "--monkey plays without --script, --demo or --shots"},
        {{"--headless", "--monkey", "1", "--minutes", "0"},
         "--minutes wants simulated minutes above 0, not \"0\""},
        {{"--headless", "--monkey", "1", "--minutes", "nan"},
         "--minutes wants simulated minutes above 0, not \"nan\""},
        {{"--headless", "--demo", "--minutes", "2"}, "--minutes needs --monkey SEED"},
        {{"--headless", "--demo", "--draw"}, "--draw needs --monkey SEED"},
        {{"--draw", "--monkey", "1"}, "--draw needs --headless"},
        {{"--headless", "--monkey", "1", "--draw=yes"}, "--draw takes no value"},
        {{"--headless", "--demo", "--check-assets"},
         "--check-assets and --headless cannot be combined"},
        {{"--level", "one"}, "--level wants a level number, not \"one\""},
        {{"--level", "-1"}, "--level wants a level number, not \"-1\""},
        {{"--screen"}, "--screen needs a value"},
        {{"--level", "1", "--screen", "MommySpa"}, "--level and --screen cannot be combined"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--headless", "--demo", "--no-cursor"}, "--no-cursor is for the window, not --headless"},
        {{"--headless", "--demo", "--record", "r.txt"},
         "--record is for the window, not --headless"},
        {{"--record", "r.txt", "--data", "/d"},
         "--record starts from a fresh data folder and cannot be combined with --data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string error;
        EXPECT_FALSE(parse(c.args, &error));
        // std::string against const char* compares the characters, not the pointers.
        EXPECT_EQ(error, c.error);
    }
}

TEST(Options, TheHelpDocumentsEveryFlagAndScriptCommand) {
    const std::string help = usageText();
    // A new flag or script command needs its word added here to be covered. Entries with a
    // placeholder, such as "wait S", fix the argument's spelling as well as the name.
    for (const char* word : {"--size",
                             "--seed",
                             "--data",
                             "--assets",
                             "--headless",
                             "--script",
                             "--demo",
                             "--shots",
                             "--events",
                             "--check-assets",
                             "--store-url",
                             "--privacy-url",
                             "--more-games-url",
                             "--help",
                             "--version",
                             "wait S",
                             "--monkey SEED",
                             "--minutes M",
                             "down2 X Y",
                             "tap X Y",
                             "drag X1 Y1 X2 Y2 S",
                             "tapnode NAME",
                             "dragnode NAME X Y S",
                             "key back",
                             "background",
                             "foreground",
                             "shot FILE",
                             "dump [FILE]",
                             "F11",
                             "--level N",
                             "--screen NAME",
                             "--fullscreen",
                             "--no-cursor",
                             "--record FILE"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_NE(help.find("--draw"), std::string::npos);
}

// The manual page is made from the help by help2man: it takes the synopsis from "Usage:" and
// "  or:" lines naming the program, and a heading from a line ending in a colon, which it
// quotes (a quote inside breaks it).
TEST(Options, TheHelpReadsAsAManualPage) {
    std::istringstream help(usageText());
    std::string line;
    ASSERT_TRUE(std::getline(help, line));
    // rfind with position 0 can match only at the very start, so it gives 0 for a line with this
    // prefix and npos for any other.
    EXPECT_EQ(line.rfind("Usage: tovani ", 0), 0u) << line;
    // Starts at 1 for the "Usage:" line already read; the expected total of 5 therefore means four
    // "or:" lines.
    int variants = 1;
    // Runs up to the first blank line and consumes it, so the next loop begins with the body of
    // the help. Every line before that blank must be a synopsis line.
    while (std::getline(help, line) && !line.empty()) {
        EXPECT_EQ(line.rfind("  or:  tovani ", 0), 0u) << line;
        ++variants;
    }
    EXPECT_EQ(variants, 5);
    while (std::getline(help, line)) {
        // The empty check must come first, since back() on an empty string is undefined. Indented
        // lines are not headings, even when they end in a colon.
        const bool heading = !line.empty() && line[0] != ' ' && line.back() == ':';
        if (heading) {
            EXPECT_EQ(line.find('"'), std::string::npos) << line;
        }
    }
}

TEST(Links, AFlagWinsOverTheEnvironmentWhichWinsOverTheDefault) {
    // The store address is left out so that it falls through to the default, while the more-games
    // address is set here and by flag so that the two compete.
    const std::map<std::string, std::string> env{{"TOVANI_PRIVACY_URL", "https://env/privacy"},
                                                 {"TOVANI_MORE_GAMES_URL", "https://env/more"}};
    // Returns null for a name that is not set, as getenv does. The pointer refers to text inside
    // env, which stays valid because the map is const and outlives the reader.
    const EnvReader reader = [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // The flag values go in the order store, privacy, more games; nullopt stands for a flag not
    // given.
    const Links links =
        resolveLinks(std::nullopt, std::nullopt, std::string("https://flag/more"), reader);
    EXPECT_EQ(links.get(engine::Link::StorePage), defaultLinks().storePage);
    EXPECT_EQ(links.get(engine::Link::PrivacyPolicy), "https://env/privacy");
    EXPECT_EQ(links.get(engine::Link::MoreGames), "https://flag/more");
}

// The Windows shell would run a program or open a file handed to it as a link.
TEST(Links, OnlyHttpAndHttpsAddressesCountAsWebAddresses) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.com/tovani-care/store", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://", false},
        {"ftp://example.com", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"calc.exe", false},
        {"javascript://%0aalert(1)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace app
