#pragma once

#include "core/forms/RunForm.h"

#include <memory>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QTreeView;
class StudentUpload;

// "Import Data Directorywise. . .": a drive, a folder of college data files and the folder
// import run over every "*.cnv" file listed, optionally sending the student lists online.
class IMPORTDATADIR : public RunForm
{
    Q_OBJECT

public:
    explicit IMPORTDATADIR(QWidget *parent = nullptr);

    QComboBox *DRIVEBOX() const { return m_drives; }
    QTreeView *DIRBOX() const { return m_folders; }
    QListWidget *FILEBOX() const { return m_files; }

    // The folder the run imports; the file list follows it.
    QString folder() const { return m_folder; }
    void setFolder(const QString &path);

    void cmd_Click(int index) override;
    void Upload_Data();

    // Until the online upload exists, the window offers no upload.
    using UploadFactory = std::function<std::unique_ptr<StudentUpload>(IMPORTDATADIR *)>;
    static void setUploadFactory(UploadFactory factory);

private:
    void DRIVEBOX_Change();
    void DIRBOX_Change();
    void showFolderInTree();
    void chk_Click();
    void setRunFocusLists() override;

    QComboBox *m_drives;
    QTreeView *m_folders;
    QFileSystemModel *m_model;
    QListWidget *m_files;
    QString m_folder;
    bool m_firstActivation = true;
    // The tree drops and re-adds rows as its background reading catches up; while it does, a
    // change of its current row is its own and not the operator's choice of folder.
    bool m_treeChanging = false;
};
