#pragma once

class PageView;
class QAccessibleEvent;

// The month page is one painted image; to a screen reader it is a table: a row
// for each row the sheet shows, a column for each column of the page, each cell
// reading what the page shows there. Called at the end of the view's constructor.
void MakePageReadable(PageView* view);

// Tells a listening screen reader what a newly shown page changed: another
// month or sheet resets the table, a moved cursor focuses its cell, a changed
// cell under the cursor says its new text. Nothing while none listens.
void AnnouncePresentedPage(PageView* view);

// Where those events go. Null (the start): to the platform's bridge, and only
// while a reader listens. A test puts its own listener here.
using PageEventListener = void (*)(QAccessibleEvent* event);
void ListenToPageEvents(PageEventListener listener);
