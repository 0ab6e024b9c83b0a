/*
 * Copies a StyleGrid, as it shows, into sheet 1 of an ExcelExporterWorkbook and saves it. Export
 * names the sheet if needed, runs PopulateSheet and then Save. PopulateSheet writes the column
 * widths, then the title lines, then the optional header row, then one sheet row per grid row, and
 * last the active cell. Every one of these places its rows by rowsAbove(), so TitleLines and
 * ExportHeader must stay the same for the whole of one PopulateSheet call. copyLook turns a grid
 * cell's borders and its style's font and colours into one exporter style.
 */
#include "output/StyleGridExcelExporter.h"

#include "grid/StyleGrid.h"

namespace {
// The look of one grid cell (borders from the cell, font and colours from its style).
void copyLook(ExcelExporterStyle& to, const StyleGridCellLook& cell, const StyleGridStyle& style, GridAlign alignment) {
    to.BorderLeft = cell.borderLeft;
    to.BorderRight = cell.borderRight;
    to.BorderTop = cell.borderTop;
    to.BorderBottom = cell.borderBottom;
    to.BorderWidth = cell.borderWidth;
    to.FontName = style.FontName;
    to.FontSize = style.FontSize;
    to.FontBold = style.FontBold;
    to.FontItalic = style.FontItalic;
    to.FontUnderline = style.FontUnderline;
    // The mask drops the top byte and keeps the low 24 bits of each colour.
    to.FontColor = style.TextColor & 0xffffffu;
    to.BackColor = style.BackColor & 0xffffffu;
    to.HasBackColor = style.HasBackColor;
    to.HorizontalAlignment = StyleGridExcelExporter::horizontalAlignment(alignment);
    // Every exported cell is aligned to the bottom, whatever the grid does vertically.
    to.VerticalAlignment = QStringLiteral("Bottom");
}
} // namespace

// Every exporter owns its workbook from construction; the four-argument constructor delegates here
// and then fills in the document properties.
StyleGridExcelExporter::StyleGridExcelExporter() : m_Workbook(std::make_unique<ExcelExporterWorkbook>()) {}

StyleGridExcelExporter::StyleGridExcelExporter(const QString& author, const QString& lastAuthor, const QString& company,
                                               const QDateTime& created)
    : StyleGridExcelExporter() {
    m_Workbook->Author = author;
    m_Workbook->LastAuthor = lastAuthor;
    m_Workbook->Company = company;
    m_Workbook->CreatedDate = created;
}

StyleGridExcelExporter::~StyleGridExcelExporter() = default;

QString StyleGridExcelExporter::horizontalAlignment(GridAlign code) {
    if (code == GridAlign::Center)
        return QStringLiteral("Center");
    if (code == GridAlign::Right)
        return QStringLiteral("Right");
    return QStringLiteral("Left");
}

// Call this before Export: it names sheet 1 "Sheet1", so Export's "Sheet 1" fallback is not used.
// Marking column 1 numeric is what lets WriteRows type plain-number texts there as Number.
void StyleGridExcelExporter::setUpForRundown(const QDateTime& now) {
    m_Workbook->Author = QStringLiteral("Kestrel Rundown");
    m_Workbook->LastAuthor = QStringLiteral("Kestrel Rundown");
    m_Workbook->Company = QStringLiteral("Orrin Software");
    m_Workbook->CreatedDate = now;
    ExportHeader = true;
    ExcelExporterSheet& sheet = m_Workbook->Sheet(1);
    sheet.Name = QStringLiteral("Sheet1");
    sheet.PageLayoutView = true;
    sheet.Column(1).DefineNumeric();
}

// Only sheet 1 is filled, and an unnamed one gets "Sheet 1", with a space.
bool StyleGridExcelExporter::Export(const StyleGrid& grid, const QString& path, QString* error) {
    ExcelExporterSheet& sheet = m_Workbook->Sheet(1);
    if (sheet.Name.isEmpty())
        sheet.Name = QStringLiteral("Sheet 1");
    PopulateSheet(sheet, grid);
    return Save(path, error);
}

bool StyleGridExcelExporter::Save(const QString& path, QString* error) {
    return m_Workbook->Save(path, error);
}

void StyleGridExcelExporter::PopulateSheet(ExcelExporterSheet& sheet, const StyleGrid& grid) {
    // A sheet still without a name takes the workbook's sheet count plus one; with one sheet it
    // becomes "Sheet2".
    if (sheet.Name.isEmpty())
        sheet.Name = QStringLiteral("Sheet%1").arg(m_Workbook->SheetCount() + 1);
    WriteColumnInfo(sheet, grid);
    WriteTitle(sheet, grid);
    if (ExportHeader)
        WriteHeader(sheet, grid);
    WriteRows(sheet, grid);
    // The file counts the active cell from 0; the grid counts from 1 and has no header row.
    const int row = grid.Selection().FirstSelectedRow();
    const int column = grid.Selection().FirstSelectedColumn();
    // Worked example: two title lines with the header on give rowsAbove() = 2 + 1 + 1 = 4. Grid
    // row 1 then sits at sheet Index 5, and the 0-based active row is 1 - 1 + 4 = 4. A selection
    // below 1 is clamped to 0.
    sheet.SelectedRow = std::max(0, row - 1 + rowsAbove());
    sheet.SelectedColumn = std::max(0, column - 1);
}

void StyleGridExcelExporter::WriteColumnInfo(ExcelExporterSheet& sheet, const StyleGrid& grid) {
    for (int x = 1; x <= grid.Cols(); ++x)
        sheet.Column(x).Width = grid.ColumnWidth(x);
}

int StyleGridExcelExporter::rowsAbove() const {
    // The title lines add their count plus one blank gap row. Three lines without a header give 4;
    // no lines with the header give 1.
    return (TitleLines.isEmpty() ? 0 : int(TitleLines.size()) + 1) + (ExportHeader ? 1 : 0);
}

void StyleGridExcelExporter::WriteTitle(ExcelExporterSheet& sheet, const StyleGrid& grid) {
    for (qsizetype k = 0; k < TitleLines.size(); ++k) {
        // Title rows get Indexes 1 to n, and no row is appended for the gap, so Index n + 1 stays
        // empty.
        ExcelExporterRow& row = sheet.AppendRow();
        row.Index = int(k) + 1;
        ExcelExporterCell& cell = row.Cell(1);
        // Each title line is bold, left-aligned and borderless, in the grid's default style.
        copyLook(*cell.Style, StyleGridCellLook{}, *grid.GetDefaultStyle(), GridAlign::Left);
        cell.Style->FontBold = true;
        cell.Text = TitleLines[k];
    }
}

void StyleGridExcelExporter::WriteHeader(ExcelExporterSheet& sheet, const StyleGrid& grid) {
    ExcelExporterRow& row = sheet.AppendRow();
    // The header takes the last index above the table: 1 with no title lines, and 4 after two
    // lines.
    row.Index = rowsAbove();
    row.Height = grid.HeaderHeight();
    row.reserveCells(grid.Cols());
    for (int x = 1; x <= grid.Cols(); ++x) {
        const StyleGridCell& h = grid.Column(x).header;
        // A header without a style of its own uses the grid's default style.
        const StyleGridStylePtr& style = h.style ? h.style : grid.GetDefaultStyle();
        ExcelExporterCell& cell = row.Cell(x);
        copyLook(*cell.Style, h, *style, h.alignment);
        cell.Text = h.text;
    }
}

void StyleGridExcelExporter::WriteRows(ExcelExporterSheet& sheet, const StyleGrid& grid) {
    const int cols = grid.Cols();
    const int offset = rowsAbove();
    // Room is reserved for the title and header rows already appended plus every grid row.
    sheet.reserveRows(sheet.Rows() + grid.Rows());
    for (int y = 1; y <= grid.Rows(); ++y) {
        ExcelExporterRow& row = sheet.AppendRow();
        row.Index = y + offset;
        row.Height = grid.RowHeight(y);
        row.reserveCells(cols);
        for (int x = 1; x <= cols; ++x) {
            // Each cell's look and text are read per cell. The style and alignment are the
            // effective ones, not only what is stored in the cell.
            const StyleGridCellLook* g = grid.cellData(x, y);
            const QString text = grid.CellText(x, y);
            ExcelExporterCell& cell = row.Cell(x);
            copyLook(*cell.Style, *g, *grid.effectiveStyle(x, y), grid.effectiveAlignment(x, y));
            // A span never reaches past the last column: the merge would point outside the table.
            const int span = std::min<int>(g->colSpan, cols - x + 1);
            if (span > 1) {
                cell.MergeAcross = span - 1;
                x += span - 1;
            }
            cell.Text = text;
            // A text is typed as Number only in a column defined numeric and only when the whole
            // text is a plain number. Every other text stays as it is.
            if (sheet.Column(x).isNumeric() && ExcelExporterCell::isPlainNumber(cell.Text))
                cell.DataType = QStringLiteral("Number");
        }
    }
}
