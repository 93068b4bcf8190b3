#pragma once

#include <string>
#include <vector>

// The table of one sheet as drawn, in page units, for whoever reads the page
// aloud: its columns left to right, its shown rows top to bottom.
struct DrawnTable {
    struct Column {
        std::string title;  // as the title row shows it; empty where it shows none
        int left = 0;
        int right = 0;
        int cell = -1;  // the cursor's column 0..7 where its cells take input, else -1
    };
    struct Row {
        int row = 0;  // store row 0..309
        int day = 1;
        int top = 0;
        int bottom = 0;
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
    int titleTop = 0;    // the column titles' row
    int bottom = 0;      // below the last row of this sheet
    int pageHeight = 0;  // the sheet's foot: the summary lies between bottom and here
};
