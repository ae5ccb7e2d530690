/*
 * Holds the schema as constant data: a hash from upper-case table name to its column-definition
 * text, a fixed list of table names, and a list of index descriptions. definitionText,
 * columnDefinitions and columns build on one another, each splitting or parsing the previous one's
 * result further. indexes returns a new list built on every call.
 */
#include "Schema.h"

#include <QHash>

namespace Schema {

namespace {

// The hash is a function-local static, built on the first call and kept for the program's life.
// Its fourteen keys, all upper case, are the names tableNames returns, but a hash keeps no order,
// so the order comes from tableNames.
const QHash<QString, QString> &definitions()
{
    // FPASSWD is wider than the old shifted form needs, to hold a password hash.
    static const QHash<QString, QString> texts{
        {QStringLiteral("CONTROL"),
         QStringLiteral("FUNITCODE VARCHAR(10), FCOMPANY VARCHAR(100), FADD1 VARCHAR(50), FADD2 VARCHAR(50), "
                        "FADD3 VARCHAR(50), FADD4 VARCHAR(50), FPHONE VARCHAR(50), FFAX VARCHAR(50), "
                        "FEMAIL VARCHAR(50), FSIGNAUTH1 VARCHAR(100), FSIGNAUTH2 VARCHAR(100), FFONTSIZE VARCHAR(2), "
                        "FTDCOL VARCHAR(20), FTOCOL VARCHAR(20), FSCOL VARCHAR(20), FFONT VARCHAR(30), "
                        "FFONTCOL VARCHAR(20), FLBFONTCOL VARCHAR(30), FVERSION VARCHAR(20), FCONVDATE DATETIME, "
                        "FDEGKAN VARCHAR(1), FUNIVNAME VARCHAR(100), FNADID VARCHAR(50)")},
        {QStringLiteral("MASCONVO"),
         QStringLiteral("FCONVOCODE VARCHAR(4), FCONVONAME VARCHAR(100), FDATE VARCHAR(50), FACTIVE VARCHAR(1), "
                        "FDATEKAN VARCHAR(50), FCONVONAMEKAN VARCHAR(100), FDELETED VARCHAR(1)")},
        {QStringLiteral("MASUSER"),
         QStringLiteral("FUSERNAME VARCHAR(50), FPASSWD VARCHAR(128), FPERMISSION VARCHAR(500), "
                        "FSECTION VARCHAR(20), FDELETED VARCHAR(1)")},
        {QStringLiteral("AUTOCORRECT"),
         QStringLiteral("FREPLACE VARCHAR(100), FWITH VARCHAR(100), FDELETE VARCHAR(1)")},
        {QStringLiteral("RECCERT"),
         QStringLiteral("FDEGREE VARCHAR(5), FCOLLCODE VARCHAR(5), FREGNO VARCHAR(10), FCERTNO VARCHAR(20)")},
        {QStringLiteral("DEGREE"),
         QStringLiteral("FDEGREE VARCHAR(5), FDESCPN VARCHAR(100), FSPECIAL VARCHAR(100), FDELETED VARCHAR(1), "
                        "FDESCPNKAN VARCHAR(100), FSPECIALKAN VARCHAR(100), FCOURSECODE VARCHAR(20), "
                        "FEVENTID VARCHAR(20), FCREDIT VARCHAR(1)")},
        {QStringLiteral("COLLEGE"),
         QStringLiteral("FCOLLCODE VARCHAR(4), FCOLLNAME VARCHAR(100), FDELETED VARCHAR(1), FTOWN VARCHAR(100)")},
        {QStringLiteral("CONVO"),
         QStringLiteral("FREGNO VARCHAR(10), FNAME VARCHAR(100), FDEGREE VARCHAR(5), FSUBDEGREE VARCHAR(5), "
                        "FCOLLCODE VARCHAR(5), FCLASSCODE VARCHAR(4), FEXAMDATE VARCHAR(50), FYEAR VARCHAR(4), "
                        "FEXAMTYPE VARCHAR(1), FSEX VARCHAR(1), FCASTE VARCHAR(20), FCERTNO VARCHAR(20), "
                        "FPREX VARCHAR(5), FACTIVE VARCHAR(1), FDATE DATETIME, FMANUAL VARCHAR(1), "
                        "FSPECIAL VARCHAR(100), FREGISTERNO VARCHAR(100), FUSERNAME VARCHAR(50), "
                        "FPRINTEDBY VARCHAR(50), FCONVOCODE VARCHAR(4), FCONVDATE DATETIME, FPHOTOPASTE VARCHAR(1), "
                        "FPRINTORD VARCHAR(6), FNAMEKAN VARCHAR(100), FKANUPDATED VARCHAR(1), "
                        "FEXAMDATEKAN VARCHAR(100), FUNIVCODE VARCHAR(4), FFATNAME VARCHAR(100), "
                        "FFATNAMEKAN VARCHAR(100), FMOTNAME VARCHAR(100), FMOTNAMEKAN VARCHAR(100), "
                        "FSIRNAME VARCHAR(100), FSIRNAMEKAN VARCHAR(100), FDOB VARCHAR(20), FMOBILE VARCHAR(10), "
                        "FEMAIL VARCHAR(50), FADDR1 VARCHAR(50), FADDR2 VARCHAR(50), FADDR3 VARCHAR(50), "
                        "FADDR4 VARCHAR(50), FFEEPAID VARCHAR(1), FRANK VARCHAR(4), ISEXIST VARCHAR(1), "
                        "FPRINTDATE DATETIME, FPRINTTIME VARCHAR(20)")},
        {QStringLiteral("CLASS"),
         QStringLiteral("FCLASSCODE VARCHAR(4), FCLASSDESC VARCHAR(100), FCLASSDESCKAN VARCHAR(100), "
                        "FDELETED VARCHAR(1)")},
        {QStringLiteral("CERTCAN"),
         QStringLiteral("FDEGREE VARCHAR(5), FCOLLCODE VARCHAR(5), FREGNO VARCHAR(10), FCERTNO VARCHAR(20), "
                        "FDATE DATETIME, FTIME VARCHAR(20), FREMARKS VARCHAR(100), FUSERNAME VARCHAR(50), "
                        "FPRINTEDBY VARCHAR(50), FDELETED VARCHAR(1)")},
        {QStringLiteral("KANLIB"), QStringLiteral("FENGNAME VARCHAR(50), FKANNAME VARCHAR(50)")},
        {QStringLiteral("RANKREG"),
         QStringLiteral("FDEGREE VARCHAR(5), FREGNO VARCHAR(10), FRANK VARCHAR(4), FCONVOCODE VARCHAR(4), "
                        "FCERTNO VARCHAR(10), FCERTDATE DATETIME, FPRINTDATE DATETIME, FPRINTTIME VARCHAR(20), "
                        "FPRINTEDBY VARCHAR(20), FDELETED VARCHAR(1), FCERTTYPE VARCHAR(4), "
                        "FDONERNAME VARCHAR(300), FSUBJECT VARCHAR(300), FAMOUNT VARCHAR(10), FDATE DATETIME, "
                        "FSLNO DECIMAL(10,0), FTIME VARCHAR(20), FENGNAME VARCHAR(50), FKANNAME VARCHAR(50), "
                        "FREMARKS VARCHAR(100), FUSERNAME VARCHAR(50)")},
        {QStringLiteral("MASUNIV"),
         QStringLiteral("FUNIVCODE VARCHAR(4), FUNIVNAME VARCHAR(100), FDELETED VARCHAR(1)")},
        {QStringLiteral("CONVOFEE"),
         QStringLiteral("FAPPNO VARCHAR(10), FREGNO VARCHAR(10), FNAME VARCHAR(100), FDOB VARCHAR(20), "
                        "FMOBILE VARCHAR(10), FEMAIL VARCHAR(100), FADDR1 VARCHAR(50), FADDR2 VARCHAR(50), "
                        "FADDR3 VARCHAR(50), FADDR4 VARCHAR(50), FAMOUNT DECIMAL(12,2), FPHOTOPATH VARCHAR(200), "
                        "FREGDATE DATETIME, FREGIP VARCHAR(20), FPAYTYPE VARCHAR(50), FPAYSTATUS VARCHAR(50), "
                        "FPAYREMARKS VARCHAR(500), FPAYDATE VARCHAR(50), FTRANID VARCHAR(100), "
                        "FCATPATH VARCHAR(200), FRECCER VARCHAR(20), FSCHEME VARCHAR(20), FCITY VARCHAR(100), "
                        "FSTATE VARCHAR(100), FPINCODE VARCHAR(20), FDELETED VARCHAR(1)")},
    };
    // Returns a reference to the static, so every caller reads the one hash.
    return texts;
}

} // namespace

QStringList tableNames()
{
    // The names are joined with "*" and split back into a list of fourteen on each call.
    return QStringLiteral("CONTROL*MASCONVO*MASUSER*AUTOCORRECT*RECCERT*"
                          "DEGREE*COLLEGE*CONVO*CLASS*CERTCAN*KANLIB*RANKREG*MASUNIV*CONVOFEE")
        .split(QLatin1Char('*'));
}

QString definitionText(const QString &table)
{
    // The name is upper-cased before the look-up, so "convo" finds CONVO; a name not in the hash
    // yields an empty string.
    return definitions().value(table.toUpper());
}

QStringList columnDefinitions(const QString &table)
{
    const QString text = definitionText(table);
    // Splits only at a comma followed by a space, so DECIMAL(10,0) and DECIMAL(12,2) stay whole.
    // An unknown table gives an empty list rather than the one empty string that splitting empty
    // text would give.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}

QList<ColumnDefinition> columns(const QString &table)
{
    QList<ColumnDefinition> result;
    // Each definition is parsed on its own, in declaration order, so the result lines up with
    // columnDefinitions.
    for (const QString &definition : columnDefinitions(table))
        result.append(ColumnDefinition::parse(definition));
    return result;
}

QList<Index> indexes()
{
    // Fields follow the struct's order: name, table, key expressions, row condition, unique, rule,
    // key names, holder columns. The key names match the expressions one to one: two for
    // CONVO_CERTNO and one for MASUSER_NAME. Because of upper and trim, "c01 " and "C01" are one
    // convocation, and " Admin" and "admin" clash. Rows with a blank or null certificate number
    // fall outside CONVO_CERTNO, so any number of them may share a convocation. CERTCAN_CERTNO is
    // not unique and carries no rule, key names or holders.
    return {
        // One printed certificate number per convocation.
        {QStringLiteral("CONVO_CERTNO"), QStringLiteral("CONVO"),
         QStringLiteral("upper(trim(fconvocode)), trim(fcertno)"), QStringLiteral("coalesce(trim(fcertno), '') <> ''"),
         true, QStringLiteral("one certificate number per convocation"),
         {QStringLiteral("Convocation"), QStringLiteral("Cert. No.")}, QStringLiteral("fregno, fdegree")},
        // One user of a name, whatever its case and blanks.
        {QStringLiteral("MASUSER_NAME"), QStringLiteral("MASUSER"), QStringLiteral("upper(trim(fusername))"),
         QString(), true, QStringLiteral("one user of a name"), {QStringLiteral("User")},
         QStringLiteral("fusername")},
        // Every number a run would print is looked up among the cancelled ones.
        {QStringLiteral("CERTCAN_CERTNO"), QStringLiteral("CERTCAN"), QStringLiteral("trim(fcertno)"), QString(),
         false, QString(), {}, QString()},
    };
}

} // namespace Schema
