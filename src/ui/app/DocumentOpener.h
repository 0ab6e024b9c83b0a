#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MyApp;
class Window1;

// The application's opening of documents, each in a new rundown window: from a path, from a server,
// from the Open dialog, or handed over by a later launch. What is handed over before start-up is done,
// or while a dialog runs, waits here until the application can open it.
class DocumentOpener {
public:
    explicit DocumentOpener(MyApp& app) : m_app(app) {}

    // The new window with the document, raised; null when it cannot be read (no window is left).
    Window1* openDocument(const QString& path);
    Window1* openFromServer(const QString& conninfo, const QString& name);
    QStringList openDocuments(const QStringList& paths);
    void openfile();

    // Start-up is done: the documents handed over meanwhile open now.
    void openPending();
    // The last dialog ended: the documents handed over while it ran open now.
    void openHandedOver();

private:
    MyApp& m_app;
    QStringList m_pending;           // handed over before start-up was done
    QList<QStringList> m_handedOver; // handed over while a dialog ran
};
