/*
 * Builds the directorywise import window: a drive box, a folder tree over a file system model, the
 * list of files the folder import will take, two upload options and a progress bar. The chosen
 * folder is held in m_folder, and drive and tree changes both lead into setFolder, which sets it,
 * moves the tree's current row onto it and refills the file list. The model reads folders in the
 * background and reshapes its rows, so m_treeChanging marks those changes and showFolderInTree
 * puts the current row back on m_folder afterwards. Upload_Data runs FolderImport once over
 * m_folder, with an uploader only when a factory is installed and the upload box is ticked.
 */
#include "IMPORTDATADIR.h"

#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"
#include "import/data/FolderImport.h"
#include "import/data/StudentUpload.h"
#include "platform/dialogs/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStorageInfo>
#include <QTreeView>

namespace {

// A function-local static, so every window shares one factory; it stays empty until
// setUploadFactory is called.
IMPORTDATADIR::UploadFactory &uploadFactory()
{
    static IMPORTDATADIR::UploadFactory factory;
    return factory;
}

} // namespace

void IMPORTDATADIR::setUploadFactory(UploadFactory factory)
{
    uploadFactory() = std::move(factory);
}

IMPORTDATADIR::IMPORTDATADIR(QWidget *parent) : RunForm(parent)
{
    setObjectName(QStringLiteral("IMPORTDATADIR"));
    setWindowTitle(QStringLiteral("Import Data Directorywise. . ."));

    addControl(new QLabel(QStringLiteral("Select Drive")), 0, 0);
    m_drives = new QComboBox;
    m_drives->setObjectName(QStringLiteral("DRIVEBOX"));
    // Only volumes that are valid and ready are listed.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            m_drives->addItem(volume.rootPath());
    }
    addControl(m_drives, 1, 0);
    addControl(new QLabel(QStringLiteral("Select Folder")), 2, 0);
    m_model = new QFileSystemModel(this);
    // Folders only, without "." and ".."; the files listed for the import come from
    // FolderImport::files, not from this model.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QStringLiteral("/"));
    m_folders = new QTreeView;
    m_folders->setObjectName(QStringLiteral("DIRBOX"));
    // Connected before the tree's selection model, which moves the current row off a dropped one.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_treeChanging = true; });
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { m_treeChanging = true; });
    m_folders->setModel(m_model);
    m_folders->setHeaderHidden(true);
    // Only the name column stays in view.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    addControl(m_folders, 3, 0, 3, 1);
    addControl(new QLabel(QStringLiteral("Selected Files")), 0, 1);
    m_files = new QListWidget;
    m_files->setObjectName(QStringLiteral("FILEBOX"));
    addControl(m_files, 1, 1, 3, 1);
    addCheckBox(0, QStringLiteral("&Upload to Online"), 4, 1);
    addCheckBox(1, QStringLiteral("&Online only ?"), 5, 1);
    addButton(1, QStringLiteral("&Upload"), 6, 1);
    addProgressBar(7, 0);

    chk(1)->setVisible(false);
    // The upload box can be ticked only while a factory is installed; "Online only ?" stays hidden
    // until the upload box is ticked.
    chk(0)->setEnabled(bool(uploadFactory()));
    // The state, not the click: a key or a screen reader's toggle counts as well.
    connect(chk(0), &QCheckBox::toggled, this, &IMPORTDATADIR::chk_Click);
    connect(chk(1), &QCheckBox::toggled, this, &IMPORTDATADIR::chk_Click);
    connect(m_drives, &QComboBox::currentIndexChanged, this, &IMPORTDATADIR::DRIVEBOX_Change);
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this, &IMPORTDATADIR::DIRBOX_Change);
    // Once the model has added or removed rows or finished reshaping, showFolderInTree clears
    // m_treeChanging and puts the current row back on m_folder.
    for (auto changed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
        connect(m_model, changed, this, &IMPORTDATADIR::showFolderInTree);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &IMPORTDATADIR::showFolderInTree);

    // The window opens on the program's current folder.
    const QString current = QDir::currentPath();
    // Searched from the last drive back, the first root the current folder starts with is chosen.
    // The blocker keeps DRIVEBOX_Change from setting the folder to that drive's root before
    // setFolder sets the current folder itself.
    for (int i = m_drives->count() - 1; i >= 0; --i) {
        const QString root = m_drives->itemText(i);
        if (current.startsWith(root)) {
            const QSignalBlocker block(m_drives);
            m_drives->setCurrentIndex(i);
            break;
        }
    }
    setFolder(current);
    resize(620, 420);
    ApplyAppearance(this);
}

void IMPORTDATADIR::setFolder(const QString &path)
{
    // Kept absolute, so a relative path still finds its index in the model.
    m_folder = QDir(path).absolutePath();
    const QModelIndex index = m_model->index(m_folder);
    // With the selection model's signals blocked, moving the current row does not call
    // DIRBOX_Change, which would call setFolder again.
    const QSignalBlocker block(m_folders->selectionModel());
    if (!index.isValid()) {
        // The tree reads folders in the background: a folder it does not know yet must not leave the
        // old one current, whose late change would make it the import folder again.
        m_folders->setCurrentIndex(QModelIndex());
    } else if (m_folders->currentIndex() != index) {
        m_folders->setCurrentIndex(index);
        m_folders->scrollTo(index);
    }
    // Refilled on every call, even for the same folder, so cmd_Click's call picks up files added
    // or removed since the folder was chosen.
    m_files->clear();
    m_files->addItems(FolderImport::files(m_folder));
}

// After the tree changed its rows, its current row is the chosen folder again once it shows it.
void IMPORTDATADIR::showFolderInTree()
{
    m_treeChanging = false;
    // Looked up afresh, because the rows an older index pointed to may be gone. While the model
    // has not read the folder, the index is invalid and the current row is cleared.
    const QModelIndex index = m_model->index(m_folder);
    if (m_folders->currentIndex() == index)
        return;
    const QSignalBlocker block(m_folders->selectionModel());
    m_folders->setCurrentIndex(index);
}

void IMPORTDATADIR::DRIVEBOX_Change()
{
    // An unreadable root leaves the folder and the file list as they were.
    const QString root = m_drives->currentText();
    if (!QDir(root).isReadable()) {
        MsgBox(QStringLiteral("Cannot read %1").arg(root), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    setFolder(root);
}

void IMPORTDATADIR::DIRBOX_Change()
{
    // During the model's own row changes the move of the current row is not the operator's, so it
    // must not change the folder.
    if (m_treeChanging)
        return;
    // With no current row the path is empty and the folder stays as it was.
    const QString path = m_model->filePath(m_folders->currentIndex());
    if (!path.isEmpty())
        setFolder(path);
}

void IMPORTDATADIR::chk_Click()
{
    // Unticking "Upload to Online" also unticks the hidden "Online only ?", so a run never takes
    // it without an upload.
    if (chk(0)->isChecked()) {
        chk(1)->setVisible(true);
    } else {
        chk(1)->setVisible(false);
        chk(1)->setChecked(false);
    }
}

void IMPORTDATADIR::setRunFocusLists()
{
    RunForm::setRunFocusLists();
    // The options as the operator left them; "Online only ?" only beside "Upload to Online".
    if (m_firstActivation) {
        m_firstActivation = false;
        chk(1)->setVisible(false);
    } else {
        chk_Click();
    }
}

void IMPORTDATADIR::cmd_Click(int index)
{
    if (index != 1)
        return;
    // The folder is read again at the click, so the check and the run see the files as they are
    // now. A list that is empty or whose first line is blank is refused.
    setFolder(m_folder);
    if (m_files->count() == 0 || m_files->item(0)->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("No files are selected for Importing"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    Upload_Data();
}

void IMPORTDATADIR::Upload_Data()
{
    // The closing message comes once the run has ended and the window takes input again.
    std::optional<FolderImport::Result> result;
    // result is set only inside the run; while it stays empty, no closing message is shown.
    runOnce([this, &result] {
        Session &s = session();
        auto options = CollegeFileImport::Options::of(s, CollegeFileImport::Run::Folder);
        // An upload needs both the ticked box and an installed factory, and "Online only ?" counts
        // only with an upload.
        const bool upload = chk(0)->isChecked() && uploadFactory();
        options.onlineOnly = upload && chk(1)->isChecked();
        // The uploader lives until the run ends; FolderImport gets a plain pointer to it, which is
        // null when there is no upload.
        std::unique_ptr<StudentUpload> uploader = upload ? uploadFactory()(this) : nullptr;

        FolderImport::Listener listener;
        listener.file.status = [this](const QString &text) { showStatus(text); };
        // The bar is shown at the first percentage a file reports.
        listener.file.percent = [this](int value) {
            PB()->setVisible(true);
            showPercent(value);
        };
        listener.file.ask = [](const QString &question) {
            return MsgBox(question, MsgButtons::YesNo, MsgIcon::Information) == MsgAnswer::Yes;
        };
        listener.caption = [this](const QString &text) { setWindowTitle(text); };
        // Marks in the list the row of the file being imported.
        listener.fileStarted = [this](int row) { m_files->setCurrentRow(row); };
        result = FolderImport::run(s.gConn, m_folder, options, listener, uploader.get());
    });
    if (!result)
        return;
    // A completed run gets an exclamation icon when some lists were not uploaded, and its bar and
    // status are cleared. An incomplete run leaves them showing where it stopped.
    if (result->completed) {
        MsgBox(FolderImport::closingMessage(*result), MsgButtons::Ok,
               result->notUploaded.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation);
        PB()->setValue(0);
        PB()->setVisible(false);
        showStatus(QString());
    } else {
        MsgBox(FolderImport::closingMessage(*result), MsgButtons::Ok, MsgIcon::Exclamation);
    }
}
