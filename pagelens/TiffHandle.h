#pragma once
// One open libtiff handle with its own error text: libtiff's messages are
// kept with the handle instead of going to standard error.
#include <QByteArray>
#include <QString>

#include <memory>

typedef struct tiff TIFF;

class TTiffHandle {
public:
    TTiffHandle();
    ~TTiffHandle();
    TTiffHandle(TTiffHandle &&) noexcept;
    TTiffHandle &operator=(TTiffHandle &&) noexcept;

    // mode as for TIFFOpen ("r", "w"); maxAlloc bounds every single
    // allocation libtiff makes for this file.
    static TTiffHandle OpenFile(const QString &path, const char *mode, qint64 maxAlloc);
    // Reads a file held in memory; the bytes must outlive the handle.
    static TTiffHandle OpenMemory(const QByteArray &bytes, qint64 maxAlloc);

    explicit operator bool() const;
    TIFF *get() const;
    // The last error libtiff reported, or empty.
    QString lastError() const;
    void clearError();
    // Closes the file; for a written file false when the close failed.
    bool close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
