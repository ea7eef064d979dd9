// A fresh temporary folder, removed with everything in it at the end, and
// helpers to put files in it and read them back. Nothing of the game's own
// state is touched: tests of the host and of the command line use it alone.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>

class TmpDir {
public:
    std::string root;

    explicit TmpDir(const char* kind = "test") {
        std::string t = std::string("/tmp/canopy-") + kind + "-XXXXXX";
        std::vector<char> tmpl(t.begin(), t.end());
        tmpl.push_back(0);
        const char* d = mkdtemp(tmpl.data());
        EXPECT_NE(d, nullptr);
        root = d ? d : "/tmp/canopy-test-missing";
    }
    ~TmpDir() {
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << root;
    }
    TmpDir(const TmpDir&) = delete;
    TmpDir& operator=(const TmpDir&) = delete;

    std::string path(const std::string& rel) const { return root + "/" + rel; }

    // Writes a file below the root, creating its directories.
    void put(const std::string& rel, const std::string& bytes) const { put(rel, bytes.data(), bytes.size()); }
    void put(const std::string& rel, const void* p, size_t n) const {
        std::string full = path(rel);
        for (size_t i = root.size() + 1; i < full.size(); ++i)
            if (full[i] == '/') mkdir(full.substr(0, i).c_str(), 0777);
        FILE* f = std::fopen(full.c_str(), "wb");
        ASSERT_NE(f, nullptr) << full;
        if (n) {
            ASSERT_EQ(std::fwrite(p, 1, n, f), n);
        }
        std::fclose(f);
    }
    void put(const std::string& rel, const std::vector<uint8_t>& v) const { put(rel, v.data(), v.size()); }

    // The file's bytes; "<missing>" when it does not exist.
    std::string read(const std::string& rel) const {
        FILE* f = std::fopen(path(rel).c_str(), "rb");
        if (!f) return "<missing>";
        std::string s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }
    // The same as bytes; empty when the file does not exist.
    std::vector<unsigned char> readBytes(const std::string& rel) const {
        if (!exists(rel)) return {};
        std::string s = read(rel);
        return std::vector<unsigned char>(s.begin(), s.end());
    }
    bool exists(const std::string& rel) const {
        struct stat st;
        return stat(path(rel).c_str(), &st) == 0;
    }
};
