// A fresh program directory per test, so the files the game reads and writes
// (highscore.dat, data/...) are the test's own.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "res/file.h"
#include "core/log.h"
#include "host/host.h"

// Owns a throwaway directory and points the host at it for the object's lifetime.
class TempRoot {
public:
    TempRoot() {
        char tmpl[] = "/tmp/canopy-chars-XXXXXX";
        const char* d = mkdtemp(tmpl);
        EXPECT_NE(d, nullptr);
        dir_ = d ? d : "/tmp";
        // The previous options are kept so the destructor can restore them before deleting the
        // directory.
        saved_ = hostGetOptions();
        hostOptions o = saved_;
        o.root = dir_.c_str();
        o.headless = true;
        hostSetOptions(o);
        // The log path is set after the root changes, so filePath resolves gerr.log under the new
        // directory.
        errSetPath(filePath("gerr.log"));
    }
    ~TempRoot() {
        hostSetOptions(saved_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir_.c_str());
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Writes a file below the root, creating its directories.
    void write(const std::string& name, const void* data, size_t n) const {
        // Each slash marks a parent to create in turn: "data/a/b.txt" makes "data" and then
        // "data/a". mkdir failing on an existing directory is ignored.
        for (size_t i = name.find('/'); i != std::string::npos; i = name.find('/', i + 1))
            mkdir(path(name.substr(0, i)).c_str(), 0755);
        FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        // With n of zero, the file is still created, but empty.
        if (n) std::fwrite(data, 1, n, f);
        std::fclose(f);
    }
    void write(const std::string& name, const std::string& text) const { write(name, text.data(), text.size()); }

    // The file's bytes; empty when it does not exist.
    std::vector<unsigned char> read(const std::string& name) const {
        std::vector<unsigned char> out;
        FILE* f = std::fopen(path(name).c_str(), "rb");
        if (!f) return out;
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back((unsigned char)c);
        std::fclose(f);
        return out;
    }
    // True for any existing path, directories included.
    bool exists(const std::string& name) const {
        struct stat st;
        return stat(path(name).c_str(), &st) == 0;
    }

private:
    std::string dir_;
    hostOptions saved_;
};
