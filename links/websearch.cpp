/*
 * Builds the search address from the line and passes it to the opener, detached.
 */
#include "links/websearch.h"

#include "links/encodequery.h"
#include "platform/shellopen.h"

void searchWeb(const QString &line0)
{
    shellOpen(QString::fromLatin1(webSearchUrl(line0)), OpenerWait::Detached);
}
