// Command lines split by the Windows rules, and the program a command line names.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Checks how a command line becomes a program, its arguments and the program's folder. A table
// feeds split_command_line, which works on text alone. The ResolveCommand tests give
// resolve_command real files in a temporary folder, because its answer depends on which cuts of
// the text name an existing file. SetUp builds that tree before each test and TearDown removes it.
// An empty resolved folder stands for "no file found", in which case the program is the first word
// as written.
struct SplitCase {
    const char* text;
    Words words;
};

TEST(SplitCommandLine, FollowsTheWindowsRules)
{
    // Backslashes count only in front of a quote. In a\\"b c" d the two make one backslash and the
    // quote opens a quoted part, giving a\b c and d. With three, a\\\"b c, the result is one
    // backslash and a literal quote, so the blank still splits. In a\\b no quote follows and both
    // stay. A pair of quotes with nothing between them is an empty word, while blank text gives no
    // words.
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"   ", {}},
        {"engine", {"engine"}},
        {"  engine  -x\t y ", {"engine", "-x", "y"}},
        {R"("c:\my chess\ruminor.exe" "hashsize=40000")", {R"(c:\my chess\ruminor.exe)", "hashsize=40000"}},
        {R"(a"b c"d e)", {"ab cd", "e"}},
        {R"("")", {""}},
        {R"(a\\b)", {R"(a\\b)"}},
        {R"(a\"b)", {R"(a"b)"}},
        {R"(a\\"b c" d)", {R"(a\b c)", "d"}},
        {R"(a\\\"b c)", {R"(a\"b)", "c"}},
        {R"("say ""hi"" now")", {R"(say "hi" now)"}},
        {R"("open quote runs to the end)", {"open quote runs to the end"}},
    };
    for (const SplitCase& split : cases) {
        EXPECT_EQ(split_command_line(split.text), split.words) << split.text;
    }
}

// Gives each test its own file tree, so a test may add files or change the current folder without
// affecting the others' lookups.
class ResolveCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/folivant-command-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "my chess");
        // A directory whose name looks like a program, next to the real file alpha.
        fs::create_directories(folder / "engines" / "alpha.d");
        touch(folder / "my chess" / "ruminor.exe");
        // Has no ".exe", so a search for that ending cannot find it.
        touch(folder / "my chess" / "beta");
        touch(folder / "engines" / "alpha");
        touch(folder / "plain");
    }

    void TearDown() override
    {
        // With an error_code, a failed removal does not throw out of the cleanup.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // No execute permission is set: the lookups must succeed on the file's existence.
    static void touch(const fs::path& file) { std::ofstream(file) << "#!/bin/sh\n"; }

    fs::path folder;
};

TEST_F(ResolveCommand, TakesTheWholeTextWhenItNamesAFile)
{
    // The trailing blanks must end up neither in the program nor as an empty argument.
    const ResolvedCommand resolved = resolve_command((folder / "plain").string() + "  ");
    EXPECT_EQ(resolved.program, (folder / "plain").string());
    EXPECT_TRUE(resolved.arguments.empty());
    EXPECT_EQ(resolved.folder, folder.string());
}

TEST_F(ResolveCommand, FindsTheProgramAtABlankAndSplitsTheRest)
{
    // The raw string starts with the blank that ends the program's name; the quoted argument after
    // it must stay one word.
    const ResolvedCommand resolved = resolve_command((folder / "engines" / "alpha").string() + R"( "quoted first" -hash 64)");
    EXPECT_EQ(resolved.program, (folder / "engines" / "alpha").string());
    EXPECT_EQ(resolved.arguments, (Words{"quoted first", "-hash", "64"}));
    EXPECT_EQ(resolved.folder, (folder / "engines").string());
}

TEST_F(ResolveCommand, FindsAProgramWithABlankInItsFolder)
{
    const std::string program = (folder / "my chess" / "ruminor.exe").string();
    const std::string without_exe = (folder / "my chess" / "beta").string();
    struct Case {
        std::string command;
        std::string program;
        Words arguments;
    };
    // Unquoted, the first blank cuts the text at "my", which names no file, so the search has to
    // go on to the cut after "ruminor.exe"; what follows, "-x y", becomes two arguments.
    const std::vector<Case> cases = {
        {program, program, {}},
        {program + " -x y", program, {"-x", "y"}},
        // Quoted: the trials at the blanks fail, the ".exe" occurrence matches.
        {"\"" + program + "\" \"hashsize=40000\"", program, {"hashsize=40000"}},
        {"\"" + program + "\"", program, {}},
        // Quoted without ".exe": found by dropping the closing quote.
        {"\"" + without_exe + "\"", without_exe, {}},
        {"\"" + without_exe + "\" \"hashsize=40000\" -x", without_exe, {"hashsize=40000", "-x"}},
    };
    for (const Case& test : cases) {
        const ResolvedCommand resolved = resolve_command(test.command);
        EXPECT_EQ(resolved.program, test.program) << test.command;
        EXPECT_EQ(resolved.arguments, test.arguments) << test.command;
        EXPECT_EQ(resolved.folder, (folder / "my chess").string()) << test.command;
    }
}

TEST_F(ResolveCommand, ADirectoryIsNoProgram)
{
    // The path up to the blank exists but is a directory. It is still returned as the program, and
    // the empty folder shows that no file was matched.
    const ResolvedCommand resolved = resolve_command((folder / "engines" / "alpha.d").string() + " x");
    EXPECT_EQ(resolved.program, (folder / "engines" / "alpha.d").string());
    EXPECT_TRUE(resolved.folder.empty());
}

TEST_F(ResolveCommand, LooksABareNameUpInPathWhenNothingIsFound)
{
    // The name stays bare, without a path, and the rest is still split by the quoting rules.
    const ResolvedCommand resolved = resolve_command("cat -n \"a b\"");
    EXPECT_EQ(resolved.program, "cat");
    EXPECT_EQ(resolved.arguments, (Words{"-n", "a b"}));
    EXPECT_TRUE(resolved.folder.empty());
}

TEST_F(ResolveCommand, MakesANameInTheCurrentFolderAbsolute)
{
    // The current folder belongs to the whole process, so it is put back before the checks, and a
    // failed one cannot leave later tests in a folder that TearDown deletes.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const ResolvedCommand resolved = resolve_command("plain go");
    fs::current_path(before);
    EXPECT_EQ(resolved.program, (folder / "plain").string());
    EXPECT_EQ(resolved.folder, folder.string());
    EXPECT_EQ(resolved.arguments, Words{"go"});
}

// The search works on a cut and trimmed copy; the program still gets every byte it was given,
// and names that end in a letter beyond ASCII are found whole.
TEST_F(ResolveCommand, KeepsEveryByteOfTheCommandLineAndNamesEndingBeyondAscii)
{
    // One folder name with a blank and one without, so the accented file name is reached both
    // after a failed cut and directly.
    fs::create_directories(folder / "eng dir");
    fs::create_directories(folder / "e");
    touch(folder / "eng dir" / "probé");
    touch(folder / "e" / "probé");
    const std::string alpha = (folder / "engines" / "alpha").string();
    const std::string long_argument(1501, 'a');
    // Four times the search size, so the argument cannot fit in the text searched; the "y" behind
    // it shows that the splitting still reaches the end.
    const std::string longer_than_the_search(4 * COMMAND_SEARCH_TEXT_SIZE, 'b');
    struct Case {
        std::string command;
        std::string program;
        Words arguments;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {alpha + " Łódź", alpha, {"Łódź"}, (folder / "engines").string()},
        {alpha + " " + long_argument, alpha, {long_argument}, (folder / "engines").string()},
        {alpha + " x " + longer_than_the_search + " y", alpha, {"x", longer_than_the_search, "y"},
         (folder / "engines").string()},
        {(folder / "eng dir" / "probé").string(), (folder / "eng dir" / "probé").string(), {},
         (folder / "eng dir").string()},
        {(folder / "eng dir" / "probé").string() + " é", (folder / "eng dir" / "probé").string(), {"é"},
         (folder / "eng dir").string()},
        {(folder / "e" / "probé").string(), (folder / "e" / "probé").string(), {}, (folder / "e").string()},
    };
    for (const Case& test : cases) {
        // Shortened, since some commands carry arguments of well over a thousand characters.
        SCOPED_TRACE(test.command.substr(0, 200));
        const ResolvedCommand resolved = resolve_command(test.command);
        EXPECT_EQ(resolved.program, test.program);
        EXPECT_EQ(resolved.arguments, test.arguments);
        EXPECT_EQ(resolved.folder, test.folder);
    }
}

}  // namespace
