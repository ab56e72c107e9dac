// The help document as the help viewer gets it: every page is well formed enough to be read,
// every link leads to a page that is there, and every page can be reached from the contents.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace morvel {
namespace {

namespace fs = std::filesystem;

// The copy beside the program in the build tree, where the program finds it.
const fs::path help_directory = MORVEL_HELP_DIRECTORY;
const std::string contents_page = "morvel.hlp";

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> links_of(const std::string& page) {
    std::vector<std::string> links;
    const std::regex href(R"re(href="([^"]*)")re");
    for (auto match = std::sregex_iterator(page.begin(), page.end(), href);
         match != std::sregex_iterator(); ++match) {
        links.push_back((*match)[1]);
    }
    return links;
}

std::vector<std::string> page_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(help_directory)) {
        const std::string name = entry.path().filename().string();
        if (name == contents_page || entry.path().extension() == ".html") {
            names.push_back(name);
        }
    }
    return names;
}

TEST(HelpDocument, EveryLinkLeadsToAPageThatIsThere) {
    const std::vector<std::string> names = page_names();
    ASSERT_GE(names.size(), 10u) << help_directory;
    for (const std::string& name : names) {
        const std::string page = read_file(help_directory / name);
        EXPECT_EQ(page.rfind("<html>", 0), 0u) << name << " is not read as HTML";
        EXPECT_NE(page.find("<h1>"), std::string::npos) << name << " has no heading";
        for (const std::string& link : links_of(page)) {
            // Links are bare names of pages in the same folder, which the viewer searches.
            EXPECT_EQ(link.find('/'), std::string::npos) << name << ": " << link;
            EXPECT_TRUE(fs::is_regular_file(help_directory / link)) << name << ": " << link;
        }
        if (name != contents_page) {
            const std::vector<std::string> links = links_of(page);
            EXPECT_NE(std::find(links.begin(), links.end(), contents_page), links.end())
                << name << " has no way back to the contents";
        }
    }
}

TEST(HelpDocument, EveryPageIsReachableFromTheContents) {
    std::set<std::string> reached = {contents_page};
    std::vector<std::string> to_visit = {contents_page};
    while (!to_visit.empty()) {
        const std::string name = to_visit.back();
        to_visit.pop_back();
        for (const std::string& link : links_of(read_file(help_directory / name))) {
            if (reached.insert(link).second) {
                to_visit.push_back(link);
            }
        }
    }
    for (const std::string& name : page_names()) {
        EXPECT_TRUE(reached.count(name)) << name << " cannot be reached from the contents";
    }
}

}  // namespace
}  // namespace morvel
