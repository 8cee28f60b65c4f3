#pragma once
// The converters of the page "Decimal Equivalents": inches to millimetres and back. The left
// part of the page is left empty for the decimal-equivalents table, and the page paints no
// background of its own.

#include "calc/core/converters.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ConvertersPage;
}

namespace tk::calc {

template <typename Field> class PageControls;

class ConvertersPage final : public QWidget {
    Q_OBJECT

public:
    explicit ConvertersPage(QWidget* parent = nullptr);
    ~ConvertersPage() override;

public slots:
    void CommandDecEqu_in_Click();
    void CommandDecEqu_mm_Click();

private:
    std::unique_ptr<Ui::ConvertersPage> ui_;
    std::unique_ptr<PageControls<ConverterField>> controls_;
};

} // namespace tk::calc
