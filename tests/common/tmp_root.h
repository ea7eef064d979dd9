// A fresh temporary program directory, with helpers to put files in it and
// read them back. The game's global state that lives on between tests (packs,
// INI cache, log, saved-file notes) is reset on both ends. TmpProgramDir is
// the directory as an object (a test that wants one for a part of its run);
// TmpRoot is the same as a fixture, one directory per test.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include "host/host.h"
#include "res/file.h"
#include "res/ini.h"
#include "res/saved.h"
#include "core/log.h"

class TmpProgramDir {
public:
    std::string root;

    TmpProgramDir() {
        char tmpl[] = "/tmp/canopy-test-XXXXXX";
        const char* d = mkdtemp(tmpl);
        EXPECT_NE(d, nullptr);
        root = d ? d : "/tmp/canopy-test-missing";
        hostOptions o;
        o.root = rootCopy = strdupString(root);
        o.headless = true;
        hostSetOptions(o);
        reset();
        errSetPath(filePath("gerr.log"));
    }
    ~TmpProgramDir() {
        reset();
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << root;
        hostSetOptions(hostOptions());
        std::free(rootCopy);
    }
    TmpProgramDir(const TmpProgramDir&) = delete;
    TmpProgramDir& operator=(const TmpProgramDir&) = delete;

    static void reset() {
        for (const char* p : {"data/base.pk", "data/dynamic.pk", "a.pk", "b.pk", "c.pk", "d.pk"})
            while (fileClosePack(p)) {}
        iniFree();
        errClose();
        savedForget();
    }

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

private:
    char* rootCopy = nullptr;
    static char* strdupString(const std::string& s) {
        char* p = (char*)std::malloc(s.size() + 1);
        std::memcpy(p, s.c_str(), s.size() + 1);
        return p;
    }
};

class TmpRoot : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override {
        dir.reset(new TmpProgramDir);
        root = dir->root;
    }
    void TearDown() override { dir.reset(); }
    static void reset() { TmpProgramDir::reset(); }

    std::string path(const std::string& rel) const { return dir->path(rel); }
    void put(const std::string& rel, const std::string& bytes) const { dir->put(rel, bytes); }
    void put(const std::string& rel, const void* p, size_t n) const { dir->put(rel, p, n); }
    void put(const std::string& rel, const std::vector<uint8_t>& v) const { dir->put(rel, v); }
    std::string read(const std::string& rel) const { return dir->read(rel); }
    bool exists(const std::string& rel) const { return dir->exists(rel); }

private:
    std::unique_ptr<TmpProgramDir> dir;
};
