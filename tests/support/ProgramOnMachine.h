#pragma once

#include "app/TimeSheetApp.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// One program on one machine: its own data folder and host name, shown in
// July 2026 on the 3rd. Tests of two machines share a document between two.
struct ProgramOnMachine {
    static constexpr int kYear = 2026;
    static constexpr int kMonth = 7;

    ProgramOnMachine(const std::string& dataDir, const std::string& programDir, const std::string& host)
        : app(platform, RegionalFormat::German())
    {
        app.Document().SetDataDir(dataDir);
        app.Document().SetProgramDir(programDir + "/");
        app.Document().SetOwner({"anna", host, 4242, "2026-07-03T08:12:00"});
        platform.today = {kYear, kMonth, 3};
        app.Session().SetPicker({kYear, kMonth, 3});
        app.Session().RepaintPage();
        app.Session().RepaintPage();
    }

    // Types `text` into `column` of the first row of `day`; four digits store a time.
    void Type(int day, int column, const std::u16string& text)
    {
        const CellRect r =
            app.Session()
                .CellCoordinates()[static_cast<std::size_t>(column)][static_cast<std::size_t>((day - 1) * 10 + 1)];
        ASSERT_FALSE(r.IsZero());
        app.Session().PressOnPage(MouseButton::Left, r.Left + 3, r.Top + 3);
        for (const char16_t c : text)
            app.Session().TypeCharacter(c);
    }

    // The titles of the questions asked since the last call.
    std::vector<std::string> TakeQuestionTitles()
    {
        std::vector<std::string> titles;
        for (const FakePlatform::Question& question : platform.questions)
            titles.push_back(question.title);
        platform.questions.clear();
        return titles;
    }

    FakePlatform platform;
    TimeSheetApp app;
};
