// The print preview: the pages of the print file (or the chart of a chart
// window) at full size, one page twip per screen twip, in a scrollable
// viewport, or fitted whole into it; paging, printing, help and closing.
#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "PreviewGeometry.h"
#include "QxModalDialog.h"

class QPushButton;
class QScrollBar;

namespace quendrix {

// A picture that keeps its drawing in memory and paints it from there.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(QWidget* parent);
    QImage Image;
    std::function<void()> DoubleClicked;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class frmPreview : public QxModalDialog {
    Q_OBJECT
public:
    explicit frmPreview(QWidget* owner);

    QPushButton* cmdPVPrevious = nullptr;
    QPushButton* cmdPVNext = nullptr;
    QPushButton* cmdPVZoom = nullptr;
    QPushButton* cmdPVPrint = nullptr;
    QPushButton* cmdPVClose = nullptr;
    QPushButton* cmdPVHelp = nullptr;
    QScrollBar* vsbPV = nullptr;
    QScrollBar* hsbPV = nullptr;
    QWidget* picPVParent = nullptr;
    PreviewPicture* picPV = nullptr;
    PreviewPicture* picPVScale = nullptr;

    int32_t mlngCurrPage = 1;
    bool mblnZoomed = false;

    // The pages drawn so far, in order (a chart counts as page 1).
    std::vector<int32_t> PagesDrawn;
    // The page in twips (the printer's printable page).
    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    // The scale of the fitted view last made.
    double FittedFactor() const { return factor_; }

    void PreviewForm_Load();
    void PreviewForm_Resize();
    void cmdPVNext_Click();
    void cmdPVPrevious_Click();
    void cmdPVZoom_Click();
    void picPVScale_DblClick();
    void cmdPVPrint_Click();
    void cmdPVClose_Click();
    void cmdPVHelp_Click();
    void hsbPV_Change();
    void vsbPV_Change();

    void PreviewFormSetup();
    void SetupPicPV();
    void SetupPicPVScale(double factor);
    void SetPVScrollBars();
    void Stretch(const PreviewPicture& source, PreviewPicture& target);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    PreviewFormSize FormSize() const;
    void ShowPage(int32_t page);
    void PlaceViewport(const TwipsRect& r);
    void FitPage(const PreviewLayout& layout);
    TwipsRect viewport_;
    double pageWidth_ = 0.0, pageHeight_ = 0.0;
    double factor_ = 0.0;
};

}  // namespace quendrix
