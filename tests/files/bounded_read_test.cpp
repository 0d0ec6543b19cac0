#include "files/bounded_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Scratch {
public:
    Scratch() : path_(std::string(VELNOR_TEST_SCRATCH_ROOT) + "/bounded-read")
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
        return path_ + "/" + name;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

TEST(BoundedRead, ReadsUpToTheLimitAndRefusesMore)
{
    const Scratch scratch;
    struct Case {
        const char* name;
        std::string path;
        std::size_t max_bytes;
        int error;
        std::string text;
    };
    const Case cases[] = {
        {"exactly the limit", scratch.file("ten", "0123456789"), 10, 0, "0123456789"},
        {"empty", scratch.file("empty", ""), 10, 0, ""},
        {"one byte more", scratch.file("eleven", "0123456789a"), 10, EFBIG, ""},
        {"an endless device", "/dev/zero", 1 << 20, EFBIG, ""},
        {"missing", scratch.path() + "/no-such", 10, ENOENT, ""},
        {"a folder", scratch.path(), 10, EISDIR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "left over";
        EXPECT_EQ(read_bounded_file(c.path, c.max_bytes, text), c.error);
        EXPECT_EQ(text, c.text);
    }
}
