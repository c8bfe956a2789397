#pragma once
// The credits of the title menu: five still pages of eight rows over the sepia page, turned by a
// click or Escape.

constexpr int kCreditRowCount = 40;
constexpr int kCreditRowsPerPage = 8;
constexpr int kCreditPageCount = kCreditRowCount / kCreditRowsPerPage;

// A heading has no second line (a heading without a first line is an empty spacer); a text row
// has a second line and no picture; a picture row has both.
struct CreditRow {
    const char* first;
    const char* second;
    const char* picture;  // a 64 x 64 picture of the data folder
};

enum class CreditRowKind { Spacer, Heading, Text, Picture };

extern const CreditRow kCreditRows[kCreditRowCount];

CreditRowKind creditRowKind(const CreditRow& row);
// How far down the page the row moves the next one.
int creditRowHeight(const CreditRow& row);

// Runs the pages; returns when the last one is turned.
void showCredits();
