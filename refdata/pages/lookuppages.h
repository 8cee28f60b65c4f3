#pragma once
// The six look-up pages and the decimal-equivalents table. Each size list's Click performs the
// selection step on its own data source and touches nothing else.

#include "refdata/pages/lookuppage.h"

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace Ui {
class ScrewDataInPage;
class ScrewDataMmPage;
class CounterboredPage;
class BoxWrenchPage;
class OpenEndWrenchPage;
class SocketWrenchPage;
class DecimalTablePanel;
} // namespace Ui

namespace tk::refdata {

class ScrewDataInPage final : public LookupPage {
    Q_OBJECT
public:
    explicit ScrewDataInPage(ReferenceData* data, QWidget* parent = nullptr);
    ~ScrewDataInPage() override;
public slots:
    void ComboScrewData_Click();

private:
    std::unique_ptr<Ui::ScrewDataInPage> ui_;
};

class ScrewDataMmPage final : public LookupPage {
    Q_OBJECT
public:
    explicit ScrewDataMmPage(ReferenceData* data, QWidget* parent = nullptr);
    ~ScrewDataMmPage() override;
public slots:
    void ComboScrDatMM_Click();

private:
    std::unique_ptr<Ui::ScrewDataMmPage> ui_;
};

class CounterboredPage final : public LookupPage {
    Q_OBJECT
public:
    explicit CounterboredPage(ReferenceData* data, QWidget* parent = nullptr);
    ~CounterboredPage() override;
public slots:
    void ComboCB_in_Click();
    void ComboCB_mm_Click();

private:
    std::unique_ptr<Ui::CounterboredPage> ui_;
};

class BoxWrenchPage final : public LookupPage {
    Q_OBJECT
public:
    explicit BoxWrenchPage(ReferenceData* data, QWidget* parent = nullptr);
    ~BoxWrenchPage() override;
public slots:
    void ComboBoxWrench_Click();

private:
    std::unique_ptr<Ui::BoxWrenchPage> ui_;
};

class OpenEndWrenchPage final : public LookupPage {
    Q_OBJECT
public:
    explicit OpenEndWrenchPage(ReferenceData* data, QWidget* parent = nullptr);
    ~OpenEndWrenchPage() override;
public slots:
    void CombOpenEndWrench_Click();

private:
    std::unique_ptr<Ui::OpenEndWrenchPage> ui_;
};

// Four drive sets (option, size list, data source, five fields) stacked in one place; the
// drive switch shows one of them.
class SocketWrenchPage final : public LookupPage {
    Q_OBJECT
public:
    static constexpr int driveCount = 4;

    explicit SocketWrenchPage(ReferenceData* data, QWidget* parent = nullptr);
    ~SocketWrenchPage() override;

public slots:
    void ComboSDrive_250_Click();
    void ComboSDrive_375_Click();
    void ComboSDrive_500_Click();
    void ComboSDrive_750_Click();
    void OptSW_250_Click();
    void OptSW_SDrive_375_Click();
    void OptSW_SDrive_500_Click();
    void OptSW_SDrive_750_Click();

private:
    // The writes of a drive choice, in order: the drive's caption, the four lists, then the
    // fields letter by letter (N, M, K, L, P), each letter in drive order. Selections and data
    // sources are left alone, so every drive keeps its own size.
    void driveSwitch(int drive);

    std::unique_ptr<Ui::SocketWrenchPage> ui_;
    std::array<QComboBox*, driveCount> lists_{};
    // The bound fields in the order the drive switch writes them: by letter, then by drive.
    std::array<std::array<QLineEdit*, driveCount>, 5> fields_{};
};

// The left half of "Decimal Equivalents": the whole table in a read-only grid on its orange
// panel. It sits on the converters' page, in page coordinates.
class DecimalTablePanel final : public LookupPage {
    Q_OBJECT
public:
    explicit DecimalTablePanel(ReferenceData* data, QWidget* parent = nullptr);
    ~DecimalTablePanel() override;

private:
    std::unique_ptr<Ui::DecimalTablePanel> ui_;
};

} // namespace tk::refdata
