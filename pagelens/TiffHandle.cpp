/*
 * Wraps one libtiff handle in a heap-held Impl that owns the TIFF pointer and collects libtiff's
 * error text through per-handle handlers. OpenFile and OpenMemory both take the open options from
 * Impl::options, which ties the handlers to that Impl, then open the file and free the options.
 * OpenMemory serves libtiff through static callbacks that read the caller's QByteArray with a
 * cursor kept in position. Because Impl lives on the heap, returning or moving a handle leaves the
 * pointer given to libtiff valid.
 */
#include "pagelens/TiffHandle.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tiffio.h>

struct TTiffHandle::Impl {
    TIFF *tif = nullptr;
    QString error;
    const QByteArray *bytes = nullptr;
    toff_t position = 0;

    // Formats libtiff's message and prefixes it with the module name when there is one. Each error
    // replaces the last, so only the newest is kept. Returning 1 keeps libtiff from passing the
    // message on to its global handlers.
    static int onError(TIFF *, void *user, const char *module, const char *fmt, va_list ap)
    {
        char text[1024];
        std::vsnprintf(text, sizeof text, fmt, ap);
        auto *self = static_cast<Impl *>(user);
        self->error = QString::fromLocal8Bit(text);
        if (module && *module)
            self->error = QString::fromLocal8Bit(module) + QStringLiteral(": ") + self->error;
        return 1;
    }
    static int onWarning(TIFF *, void *, const char *, const char *, va_list)
    {
        return 1; // warnings are no concern of the user
    }

    // The options carry this Impl as handler data, so they must open the file of this same handle;
    // the caller frees them once the file is open.
    TIFFOpenOptions *options(qint64 maxAlloc)
    {
        TIFFOpenOptions *opts = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(maxAlloc));
        TIFFOpenOptionsSetErrorHandlerExtR(opts, &Impl::onError, this);
        TIFFOpenOptionsSetWarningHandlerExtR(opts, &Impl::onWarning, this);
        return opts;
    }

    // Read-only memory file.
    static tmsize_t readProc(thandle_t h, void *buf, tmsize_t size)
    {
        // Copies at most what is left after position; e.g. 100 bytes, position 90 and size 20 give
        // n = 10 and position 100, and the next read returns 0.
        auto *self = static_cast<Impl *>(h);
        const toff_t total = toff_t(self->bytes->size());
        if (size <= 0 || self->position >= total)
            return 0;
        const tmsize_t n = tmsize_t(std::min<toff_t>(toff_t(size), total - self->position));
        std::memcpy(buf, self->bytes->constData() + self->position, size_t(n));
        self->position += toff_t(n);
        return n;
    }
    static tmsize_t writeProc(thandle_t, void *, tmsize_t) { return 0; }
    // Any whence other than SEEK_CUR or SEEK_END counts from the start.
    static toff_t seekProc(thandle_t h, toff_t off, int whence)
    {
        auto *self = static_cast<Impl *>(h);
        const toff_t total = toff_t(self->bytes->size());
        toff_t base = whence == SEEK_CUR ? self->position : whence == SEEK_END ? total : 0;
        self->position = base + off;
        return self->position;
    }
    static int closeProc(thandle_t) { return 0; }
    static toff_t sizeProc(thandle_t h) { return toff_t(static_cast<Impl *>(h)->bytes->size()); }
    static int mapProc(thandle_t, void **, toff_t *) { return 0; }
    static void unmapProc(thandle_t, void *, toff_t) {}
};

// Every constructed handle has an Impl; only a moved-from one has none, and every member checks
// for that.
TTiffHandle::TTiffHandle() : d(std::make_unique<Impl>()) {}
TTiffHandle::~TTiffHandle()
{
    close();
}
TTiffHandle::TTiffHandle(TTiffHandle &&) noexcept = default;
// The file this handle held is closed first, and its close result is dropped.
TTiffHandle &TTiffHandle::operator=(TTiffHandle &&other) noexcept
{
    if (this != &other) {
        close();
        d = std::move(other.d);
    }
    return *this;
}

TTiffHandle TTiffHandle::OpenFile(const QString &path, const char *mode, qint64 maxAlloc)
{
    TTiffHandle h;
    TIFFOpenOptions *opts = h.d->options(maxAlloc);
    h.d->tif = TIFFOpenExt(QFile::encodeName(path).constData(), mode, opts);
    TIFFOpenOptionsFree(opts);
    return h;
}

TTiffHandle TTiffHandle::OpenMemory(const QByteArray &bytes, qint64 maxAlloc)
{
    TTiffHandle h;
    // Only the address is kept, so the caller's QByteArray must outlive the handle; mode "rm"
    // opens read-only and tells libtiff not to map the file.
    h.d->bytes = &bytes;
    TIFFOpenOptions *opts = h.d->options(maxAlloc);
    h.d->tif = TIFFClientOpenExt("memory", "rm", h.d.get(), &Impl::readProc, &Impl::writeProc, &Impl::seekProc,
                                 &Impl::closeProc, &Impl::sizeProc, &Impl::mapProc, &Impl::unmapProc, opts);
    TIFFOpenOptionsFree(opts);
    return h;
}

TTiffHandle::operator bool() const
{
    return d && d->tif;
}

TIFF *TTiffHandle::get() const
{
    return d ? d->tif : nullptr;
}

QString TTiffHandle::lastError() const
{
    return d ? d->error : QString();
}

void TTiffHandle::clearError()
{
    if (d)
        d->error.clear();
}

bool TTiffHandle::close()
{
    if (!d || !d->tif)
        return true;
    // TIFFClose flushes a written file; a failed flush shows as a new error.
    const QString before = d->error;
    d->error.clear();
    TIFFClose(d->tif);
    d->tif = nullptr;
    // E.g. with "x" stored before and no error from TIFFClose, ok is true and "x" comes back; a
    // flush error replaces it and gives false.
    const bool ok = d->error.isEmpty();
    if (ok)
        d->error = before;
    return ok;
}
