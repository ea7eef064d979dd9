// A fresh temporary program directory (a TmpDir that the host takes as the
// program folder). The game's global state that lives on between tests (packs,
// INI cache, chosen language, log, saved-file notes) is reset on both ends.
// TmpProgramDir is the directory as an object (a test that wants one for a
// part of its run); TmpRoot is the same as a fixture, one directory per test.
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
#include "res/lang.h"
#include "res/saved.h"
#include "core/log.h"
#include "common/tmp_dir.h"

class TmpProgramDir : public TmpDir {
public:
    TmpProgramDir() {
        hostOptions o;
        o.root = rootCopy = strdupString(root);
        o.headless = true;
        hostSetOptions(o);
        reset();
        errSetPath(filePath("gerr.log"));
    }
    ~TmpProgramDir() {
        reset();
        hostSetOptions(hostOptions());
        std::free(rootCopy);
    }

    static void reset() {
        for (const char* p : {"data/base.pk", "data/dynamic.pk", "a.pk", "b.pk", "c.pk", "d.pk"})
            while (fileClosePack(p)) {}
        iniFree();
        langForget();
        errClose();
        savedForget();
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
