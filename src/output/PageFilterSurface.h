#pragma once

#include "seams/PrintSurface.h"

struct PrintJob;
class StyleGrid;

// A print surface that lets one page of a job through to another surface: measuring always reaches
// the target, drawing only while the job is on the chosen page, and page breaks never do, so that page
// comes out alone as the target's first. Page 0 lets no drawing through (a measuring pass).
class PageFilterSurface : public PrintSurface {
public:
    PageFilterSurface(PrintSurface& target, int page) : m_target(target), m_page(page) {}

    void setFont(const QString& name, int size) override { m_target.setFont(name, size); }
    void setBold(bool bold) override { m_target.setBold(bold); }
    void setPenColor(int red, int green, int blue) override { m_target.setPenColor(red, green, blue); }
    void drawText(const QString& text, int x, int y, int wrapWidth) override {
        if (passes())
            m_target.drawText(text, x, y, wrapWidth);
    }
    int textHeight(const QString& text, int wrapWidth) override { return m_target.textHeight(text, wrapWidth); }
    void setMaxLines(int lines) override { m_target.setMaxLines(lines); }
    void drawLine(int x1, int y1, int x2, int y2) override {
        if (passes())
            m_target.drawLine(x1, y1, x2, y2);
    }
    void fillRect(int x, int y, int width, int height) override {
        if (passes())
            m_target.fillRect(x, y, width, height);
    }
    void nextPage() override { ++m_current; }

    // The page of the job on which a row is printed (1-based), measuring through `measurer`. Pages
    // break only between rows, so the rows above a row decide its page alone.
    static int pageOfRow(const StyleGrid& grid, const PrintJob& job, int row, PrintSurface& measurer);

private:
    bool passes() const { return m_current == m_page; }

    PrintSurface& m_target;
    int m_page;
    int m_current = 1;
};
