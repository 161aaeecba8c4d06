/*
 * Writes a tree of nodes as a compound file through libgsf, depth first. Each child is closed
 * before its parent and the root last, and a failure anywhere makes the result false.
 */
#include "CompoundWriter.h"

#include <QFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

namespace compound::testing {

namespace {

bool WriteNodes(GsfOutfile* parent, const QList<Node>& nodes)
{
    bool ok = true;
    for (const Node& n : nodes) {
        GsfOutput* child = gsf_outfile_new_child(parent, n.name.toUtf8().constData(), n.storage);
        if (!child)
            return false;
        // The call stands before "&& ok" here and below, so it is still made after an earlier
        // failure; the other way round, one failed write would leave later children unwritten and
        // unclosed.
        if (n.storage)
            ok = WriteNodes(GSF_OUTFILE(child), n.children) && ok;
        else if (!n.data.isEmpty())
            ok = gsf_output_write(child, static_cast<size_t>(n.data.size()),
                     reinterpret_cast<const guint8*>(n.data.constData()))
                && ok;
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
    }
    return ok;
}

} // namespace

bool WriteCompoundFile(const QString& path, const QList<Node>& top)
{
    GError* err = nullptr;
    GsfOutput* output = gsf_output_stdio_new(QFile::encodeName(path).constData(), &err);
    if (err)
        g_error_free(err);
    if (!output)
        return false;
    GsfOutfile* outfile = gsf_outfile_msole_new(output);
    // The outfile holds its own reference to the output.
    g_object_unref(output);
    if (!outfile)
        return false;
    bool ok = WriteNodes(outfile, top);
    ok = gsf_output_close(GSF_OUTPUT(outfile)) && ok;
    g_object_unref(outfile);
    return ok;
}

} // namespace compound::testing
