// Comparing a drawing with a small golden image beside the tests. With
// LISTXFR_UPDATE_GOLDEN=1 the golden image is written instead; on a
// mismatch the actual image and a red diff are written for review.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/raster/Framebuffer.h"
#include "platform/raster/png.h"

// golden: the image's path; outputStem: where .actual.png and .diff.png go.
inline void CompareWithGoldenFile(const Framebuffer& actual, const std::string& golden,
                                  const std::string& outputStem) {
    const char* update = std::getenv("LISTXFR_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_EQ(WritePng(actual, golden.c_str()), 1) << golden;
        GTEST_SKIP() << "golden image written: " << golden;
    }
    Framebuffer expected;
    ASSERT_EQ(ReadPng(golden.c_str(), &expected), 1) << "missing golden image " << golden;
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    Framebuffer diff;
    diff.Resize(actual.width, actual.height, 0xFFFFFF);
    int wrong = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        if (actual.pixels[i] == expected.pixels[i]) continue;
        diff.pixels[i] = 0xFF0000;
        ++wrong;
    }
    if (wrong == 0) return;
    EXPECT_EQ(WritePng(actual, (outputStem + ".actual.png").c_str()), 1);
    EXPECT_EQ(WritePng(diff, (outputStem + ".diff.png").c_str()), 1);
    ADD_FAILURE() << wrong << " pixels differ from " << golden << "; see " << outputStem << ".actual.png";
}
