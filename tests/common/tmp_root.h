// A fresh temporary program directory for each test, with helpers to put files
// in it and read them back. The game's global state that lives on between
// tests (packs, INI cache, log) is reset on both ends.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include "host/host.h"
#include "res/file.h"
#include "res/ini.h"
#include "res/saved.h"
#include "core/log.h"

class TmpRoot : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override {
        char tmpl[] = "/tmp/canopy-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        hostOptions o;
        o.root = rootCopy = strdupString(root);
        o.headless = true;
        hostSetOptions(o);
        reset();
        errSetPath(filePath("gerr.log"));
    }
    void TearDown() override {
        reset();
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << root;
        hostSetOptions(hostOptions());
        std::free(rootCopy);
    }
    static void reset() {
        for (const char* p : {"data/base.pk", "data/dynamic.pk", "a.pk", "b.pk", "c.pk", "d.pk"})
            while (fileClosePack(p)) {}
        iniFree();
        errClose();
        savedForget();
    }

    std::string path(const std::string& rel) const { return root + "/" + rel; }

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
