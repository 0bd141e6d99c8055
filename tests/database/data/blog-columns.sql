-- The blog and feed columns, as a library of the second format has them.
ALTER TABLE domains ADD blogName varchar;
ALTER TABLE domains ADD blogUrl varchar;
ALTER TABLE domains ADD rssUrl varchar;
ALTER TABLE domains ADD atomUrl varchar;
ALTER TABLE domains ADD foafUrl varchar;
ALTER TABLE domains ADD blogRank integer;
ALTER TABLE domains ADD inBoundLinksBlog integer;
ALTER TABLE domains ADD inBoundBlogsBlog integer;
ALTER TABLE domains ADD inBoundLinksSite integer;
ALTER TABLE domains ADD inBoundBlogsSite integer;
ALTER TABLE domains ADD fb_hits integer;
ALTER TABLE domains ADD fb_reach integer;
ALTER TABLE domains ADD fb_circulation integer;
ALTER TABLE domains ADD diggStories integer;
ALTER TABLE domains ADD blogLastUpdate date;
